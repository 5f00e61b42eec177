/*
 * Checks which part of an image a ProgressTimer shows, as a bar and as a radial wipe, and that an
 * action can drive it. The table tests set the type, direction and percentage, take the polygon
 * from shownGeometry() and compare it point by point, so the order of the points matters as well
 * as the shape. The last test animates the percentage in a running scene and looks at the vertices
 * that reach the RenderQueue.
 */
#include <cmath>

#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/render/progress.h"
#include "render_fixture.h"

using namespace eng;

class ProgressTest : public eng::testing::RenderFixture {
 protected:
  std::unique_ptr<ProgressTimer> timer(int w, int h) {
    writeImage("fill.png", w, h, {255, 255, 255, 255});
    return ProgressTimer::create("fill.png");
  }
  // Shoelace formula; the modulo joins the last point to the first, and fabs makes the winding
  // irrelevant. The quarter fan below sums to 2500 - 5000 - 5000 + 2500 = -5000, an area of 2500.
  static float area(const std::vector<Vec2>& poly) {
    float a = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
      const Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
      a += p.x * q.y - q.x * p.y;
    }
    return std::fabs(a) * 0.5f;
  }
  static void expectPoints(const std::vector<Vec2>& got, const std::vector<Vec2>& want, const std::string& what) {
    // ASSERT leaves this helper only: the loop cannot index past the shorter list, and the calling
    // test goes on with its next case.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].x, want[i].x, 1e-2) << what << " point " << i;
      EXPECT_NEAR(got[i].y, want[i].y, 1e-2) << what << " point " << i;
    }
  }
};

TEST_F(ProgressTest, BarShowsThePartGrownFromItsMidpoint) {
  struct Case {
    const char* what;
    Vec2 mid, rate;
    float percent;
    std::vector<Vec2> points;  // bl, br, tr, tl of a 100 x 50 image
  };
  // A rate of 1 lets an axis grow with the percentage, a rate of 0 keeps it at full size. Growing
  // both ways at 50 % halves each side, giving 50 x 25 around the centre, a quarter of the area.
  // At 0 % no points are expected, not a quad of zero width.
  const Case cases[] = {
      {"from the left", {0, 0.5f}, {1, 0}, 30, {{0, 0}, {30, 0}, {30, 50}, {0, 50}}},
      {"from the bottom", {0.5f, 0}, {0, 1}, 40, {{0, 0}, {100, 0}, {100, 20}, {0, 20}}},
      {"from the right", {1, 0.5f}, {1, 0}, 25, {{75, 0}, {100, 0}, {100, 50}, {75, 50}}},
      {"from the centre both ways", {0.5f, 0.5f}, {1, 1}, 50, {{25, 12.5f}, {75, 12.5f}, {75, 37.5f}, {25, 37.5f}}},
      {"full", {0, 0.5f}, {1, 0}, 100, {{0, 0}, {100, 0}, {100, 50}, {0, 50}}},
      {"empty", {0, 0.5f}, {1, 0}, 0, {}},
  };
  auto bar = timer(100, 50);
  bar->setType(ProgressTimer::Type::Bar);
  for (const Case& c : cases) {
    bar->setMidpoint(c.mid);
    bar->setBarChangeRate(c.rate);
    bar->setPercentage(c.percent);
    const auto piece = bar->shownGeometry();
    expectPoints(piece.points, c.points, c.what);
    // Texture coordinates follow the points (v runs down the image).
    for (size_t i = 0; i < piece.points.size(); ++i) {
      EXPECT_NEAR(piece.uvs[i].x, piece.points[i].x / 100, 1e-4) << c.what;
      EXPECT_NEAR(piece.uvs[i].y, 1 - piece.points[i].y / 50, 1e-4) << c.what;
    }
  }
  bar->setPercentage(140);
  EXPECT_EQ(bar->percentage(), 100);
  bar->setPercentage(-5);
  EXPECT_EQ(bar->percentage(), 0);
}

TEST_F(ProgressTest, RadialWipesClockwiseFromTwelveOClockOrBack) {
  struct Case {
    const char* what;
    bool reverse;
    float percent;
    std::vector<Vec2> fan;  // centre first, on a 100 x 100 image
  };
  // 10 % is a turn of 36 degrees, which meets the top edge 50 * tan(36) = 36.33 right of the
  // centre, at x = 86.33. The reversed wipe mirrors this to 13.67.
  const float t36 = 50 + 50 * std::tan(degToRad(36));
  const Case cases[] = {
      {"10 %", false, 10, {{50, 50}, {50, 100}, {t36, 100}}},
      {"a quarter", false, 25, {{50, 50}, {50, 100}, {100, 100}, {100, 50}}},
      {"a quarter reversed", true, 25, {{50, 50}, {50, 100}, {0, 100}, {0, 50}}},
      {"10 % reversed", true, 10, {{50, 50}, {50, 100}, {100 - t36, 100}}},
      {"a half", false, 50, {{50, 50}, {50, 100}, {100, 100}, {100, 0}, {50, 0}}},
      {"three quarters", false, 75, {{50, 50}, {50, 100}, {100, 100}, {100, 0}, {0, 0}, {0, 50}}},
      {"full", false, 100, {{50, 50}, {50, 100}, {100, 100}, {100, 0}, {0, 0}, {0, 100}, {50, 100}}},
  };
  auto radial = timer(100, 100);
  radial->setType(ProgressTimer::Type::Radial);
  for (const Case& c : cases) {
    radial->setReverseDirection(c.reverse);
    radial->setPercentage(c.percent);
    expectPoints(radial->shownGeometry().points, c.fan, c.what);
  }
  // Around the centre of a square the shown area is the percentage of the whole.
  radial->setReverseDirection(false);
  // Area and percentage agree at these quarter marks but not at every value: the 10 % triangle
  // covers 50 * 36.33 / 2, about 908 of 10000.
  for (float p : {25.0f, 50.0f, 75.0f}) {
    radial->setPercentage(p);
    EXPECT_NEAR(area(radial->shownGeometry().points), 100 * 100 * p / 100, 1) << p;
  }
}

TEST_F(ProgressTest, ProgressToActionFillsTheBarAndItDraws) {
  auto scene = Scene::create();
  ProgressTimer* bar = scene->addChild(timer(100, 50));
  bar->setType(ProgressTimer::Type::Bar);
  bar->setMidpoint({0, 0.5f});
  bar->setBarChangeRate({1, 0});
  Director::get().runWithScene(std::move(scene));
  bar->runAction(act::progressTo(1.0, 60));
  runtime_.advance(0.5);
  EXPECT_NEAR(bar->percentage(), 30, 0.5);
  // 1.1 seconds in all, past the action's end: the value must stop at exactly 60.
  runtime_.advance(0.6);
  EXPECT_FLOAT_EQ(bar->percentage(), 60);
  RenderQueue q;
  Director::get().render(q);
  ASSERT_EQ(q.commands().size(), 1u);
  EXPECT_EQ(q.commands()[0].indexCount, 6u);
  float maxX = -1e9f;
  for (const Vertex& v : q.vertices()) maxX = std::max(maxX, v.x);
  // The position is the image's centre, so the left edge lies 50 before it.
  EXPECT_NEAR(maxX, bar->positionX() - 50 + 60, 1e-3) << "the bar ends at 60 % of its width";
}
