/*
 * Checks text labels and motion streaks, by the sizes and point counts they report and by the
 * pixels they leave in a RenderTexture. The label tests need a real font, so their set-up copies
 * one from the system into the fixture's directory and skips the test when it is not installed.
 * The streak test runs a scene through the Director and moves the streak one frame at a time,
 * because its trail depends on the path and on the time that has passed.
 */
#include <filesystem>

#include "common/fresh_name.h"
#include "engine/core/director.h"
#include "engine/render/label.h"
#include "engine/render/motion_streak.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "render_fixture.h"

using namespace eng;

namespace {
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

// Pixels of the target that anything was drawn on.
int coveredPixels(const RenderTexture& rt) {
  // The comparison adds 0 or 1. Alpha alone decides, so an opaque black pixel counts too.
  int n = 0;
  for (int y = 0; y < rt.height(); ++y)
    for (int x = 0; x < rt.width(); ++x) n += rt.readPixel(x, y).a > 0;
  return n;
}
}  // namespace

class LabelTest : public eng::testing::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // The skip returns from SetUp, so the copy below does not run without its source.
    if (!std::filesystem::exists(kSystemFont)) GTEST_SKIP() << "needs fonts-liberation";
    std::filesystem::create_directories(dir_ / "fonts");
    // copy_file throws when the target exists, so dir_ must not hold this font yet.
    std::filesystem::copy_file(kSystemFont, dir_ / "fonts/arial.ttf");
  }
};

TEST_F(LabelTest, TextFromTheAssetFontHasASizeThatFollowsTheText) {
  auto label = Label::createWithTTF("Hi", "fonts/arial.ttf", 32);
  const Size small = label->contentSize();
  EXPECT_GT(small.width, 10);
  EXPECT_GT(small.height, 20);
  EXPECT_LT(small.height, 60);
  label->setString("Hello, world");
  // Twelve characters against two: a factor of 3 leaves room for narrow letters.
  EXPECT_GT(label->contentSize().width, small.width * 3);
  EXPECT_EQ(label->contentSize().height, small.height);
  label->setString("two\nlines");
  EXPECT_NEAR(label->contentSize().height, 2 * small.height, 1);
  EXPECT_EQ(logLinesMentioning("arial"), 0);
}

TEST_F(LabelTest, DrawsInItsColourInsideItsBox) {
  auto label = Label::createWithTTF("WWW", "fonts/arial.ttf", 40);
  label->setTextColor({0, 255, 0, 255});
  label->setAnchorPoint({0, 0});
  // The 10 spare pixels to the right and above catch glyph parts that stick out of the box, which
  // a target of the exact size would cut off uncounted.
  auto rt = RenderTexture::create(int(label->contentSize().width) + 10, int(label->contentSize().height) + 10);
  rt->begin();
  rt->drawNode(label.get());
  rt->end();
  int green = 0, outside = 0;
  for (int y = 0; y < rt->height(); ++y)
    for (int x = 0; x < rt->width(); ++x) {
      const Color4B c = rt->readPixel(x, y);
      if (c.a == 0) continue;
      EXPECT_EQ(c.r, 0);
      green += c.g > 200;
      outside += x >= label->contentSize().width || y >= label->contentSize().height;
    }
  EXPECT_GT(green, 50);
  EXPECT_EQ(outside, 0);
}

TEST_F(LabelTest, MissingFontIsLoggedOnceAndFallsBackToASystemFont) {
  const std::string missing = test_support::freshName("fonts/nothere", ".ttf");
  auto a = Label::createWithTTF("text", missing, 20);
  auto b = Label::createWithTTF("text", missing, 20);
  EXPECT_EQ(logLinesMentioning(missing), 1);
  EXPECT_GT(a->contentSize().width, 0) << "still shows the text";
  auto sys = Label::createWithSystemFont("text", "Arial", 20);
  EXPECT_GT(sys->contentSize().width, 0);
  EXPECT_FALSE(systemFontPath("Arial").empty());
}

class StreakTest : public eng::testing::RenderFixture {};

TEST_F(StreakTest, TrailGrowsWhileMovingAndFadesAway) {
  auto scene = Scene::create();
  // The scene owns the streak; the raw pointer stays usable after the scene moves into the
  // Director.
  MotionStreak* streak = scene->addChild(MotionStreak::create(0.5f, 5, 8, {255, 0, 0}, ""));
  Director::get().runWithScene(std::move(scene));
  runtime_.step();
  for (int i = 1; i <= 10; ++i) {
    streak->setPosition(10.0f + i * 2, 20);  // 2 units per frame: a point every third frame
    runtime_.step();
  }
  // x runs from 12 to 30, so points 6 units apart would fall at 12, 18, 24 and 30; one more is
  // allowed.
  EXPECT_GE(streak->pointCount(), 4u);
  EXPECT_LE(streak->pointCount(), 5u);
  auto rt = RenderTexture::create(64, 64);
  rt->begin();
  rt->drawNode(Director::get().runningScene());
  rt->end();
  const Color4B nearHead = rt->readPixel(29, 20), nearTail = rt->readPixel(16, 20);
  EXPECT_GT(nearHead.r, 230) << "on the trail, just drawn";
  EXPECT_EQ(nearHead.g, 0);
  EXPECT_GT(nearTail.r, 0);
  EXPECT_LT(nearTail.a, nearHead.a) << "older parts have faded more";
  EXPECT_EQ(rt->readPixel(20, 40).a, 0) << "off the trail";
  EXPECT_GT(coveredPixels(*rt), 80);
  // Longer than the 0.5 given to create, so the points laid while moving have expired.
  runtime_.advance(0.6);
  EXPECT_EQ(streak->pointCount(), 1u) << "only the head once the trail faded";
  streak->reset();
  EXPECT_EQ(streak->pointCount(), 0u);
}
