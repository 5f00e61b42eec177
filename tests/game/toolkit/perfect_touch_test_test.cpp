/*
 * Checks the two ways a touch is matched to a node: by its bounds, with optional margins, and by
 * the pixel of the image under the finger. The fixture places nodes of known size on a layer, so
 * each touch point can be worked out by hand as inside, outside or on a transparent part.
 * TouchTest combines the two ways, and its margins decide which one gives the answer. The pixel
 * test works through the static _helperNode, whose read flag and pixel buffer stay readable after
 * a call and show whether a pixel was read and what it held.
 */
#include "game/toolkit/perfect_touch_test.h"

#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "game/shell/shell_fixture.h"

namespace {

using eng::Vec2;
using testing_shell::ShellTest;

eng::Touch touchAt(Vec2 world) {
  eng::Touch t;
  t.location = world;
  return t;
}

class TouchTests : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    layer_ = runLayer();
  }
  // A 40 x 40 node whose lower-left corner sits at (100, 100) in the world.
  eng::Node* plainNode() {
    eng::Node* n = layer_->addChild(eng::Node::create());
    n->setContentSize({40, 40});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(120, 120);
    return n;
  }
  // A 20 x 20 image: opaque red with 5 x 5 transparent corners.
  eng::Sprite* cornerlessSprite(Vec2 at) {
    // Zero-filled, so the skipped corner pixels stay fully transparent. The pattern is symmetric,
    // so the order of the image's rows does not matter to the tests.
    std::vector<uint8_t> rgba(20 * 20 * 4, 0);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        const bool corner = (x < 5 || x >= 15) && (y < 5 || y >= 15);
        if (corner) continue;
        uint8_t* p = &rgba[(y * 20 + x) * 4];
        p[0] = 220, p[1] = 30, p[2] = 30, p[3] = 255;
      }
    eng::Texture* tex = eng::TextureCache::get().add("cornerless-test", 20, 20, std::move(rgba));
    eng::Sprite* s = layer_->addChild(eng::Sprite::create());
    s->setTexture(tex);
    s->setPosition(at);
    return s;
  }
  eng::Layer* layer_ = nullptr;
};

TEST_F(TouchTests, BoundsIncludeTheEdgesAndMarginsGrowRightAndUpOnly) {
  eng::Node* n = plainNode();
  struct Case {
    Vec2 touch;
    float w, h;
    bool inside;
  };
  // The node covers 100 to 140 on both axes, edges included. A margin of 20 moves the right and
  // top edges to 160 but leaves the left and bottom at 100, so 95 still misses. A margin of -10
  // pulls the right edge in to 130: 135 misses and 125 hits.
  const Case cases[] = {
      {{100, 100}, 0, 0, true},   {{140, 140}, 0, 0, true},   {{120, 99.9f}, 0, 0, false},
      {{99.9f, 120}, 0, 0, false}, {{140.1f, 120}, 0, 0, false}, {{160, 120}, 20, 20, true},
      {{120, 160}, 20, 20, true},  {{160.5f, 120}, 20, 20, false}, {{95, 120}, 20, 20, false},
      {{120, 95}, 20, 20, false},  {{135, 120}, -10, 0, false}, {{125, 120}, -10, 0, true},
  };
  for (const Case& c : cases) {
    eng::Touch t = touchAt(c.touch);
    EXPECT_EQ(PerfectTouchTest::TouchTestJustBounds(n, &t, c.w, c.h), c.inside)
        << c.touch.x << "," << c.touch.y << " margins " << c.w << "," << c.h;
  }
}

TEST_F(TouchTests, BoundsFollowScaleAndRotation) {
  eng::Node* n = plainNode();
  n->setScale(2.0f);  // now covers 80 .. 160
  eng::Touch far = touchAt({155, 155});
  EXPECT_TRUE(PerfectTouchTest::TouchTestJustBounds(n, &far, 0, 0));
  n->setScale(1.0f);
  // Turned upright, the 80 x 20 node covers x 110 to 130 and y 80 to 160. The two touches below
  // would give the opposite results if the rotation were ignored.
  n->setContentSize({80, 20});
  n->setRotation(90);  // stands upright about its centre (120, 120)
  eng::Touch above = touchAt({120, 155});
  eng::Touch beside = touchAt({155, 120});
  EXPECT_TRUE(PerfectTouchTest::TouchTestJustBounds(n, &above, 0, 0));
  EXPECT_FALSE(PerfectTouchTest::TouchTestJustBounds(n, &beside, 0, 0));
}

TEST_F(TouchTests, PixelTestSeesTransparentCornersAndTheOpaqueBody) {
  eng::Sprite* s = cornerlessSprite({300, 300});  // covers 290 .. 310
  struct Case {
    Vec2 touch;
    bool hit;
  };
  // The transparent corners reach 5 units in from each side, 290 to 295 and 305 to 310. So (291,
  // 291) misses while (291, 300), just as near the left edge, hits the opaque band between two
  // corners.
  const Case cases[] = {{{300, 300}, true},  {{291, 291}, false}, {{309, 309}, false}, {{291, 300}, true},
                        {{300, 309}, true},  {{309, 291}, false}, {{291, 309}, false}};
  for (const Case& c : cases) {
    eng::Touch t = touchAt(c.touch);
    EXPECT_EQ(PerfectTouchTest::TouchTestJustPixels(s, &t), c.hit) << c.touch.x << "," << c.touch.y;
    EXPECT_TRUE(PerfectTouchTest::_helperNode->getPixelRead());
  }
  eng::Touch centre = touchAt({300, 300});
  // The helper keeps the pixel of the latest test, and the last case above read a transparent
  // corner, so the centre is tested again before its colour is checked. Index 0 is red and index 3
  // is alpha.
  ASSERT_TRUE(PerfectTouchTest::TouchTestJustPixels(s, &centre));
  EXPECT_GT(PerfectTouchTest::_helperNode->getPixelValue(0), 200);
  EXPECT_EQ(PerfectTouchTest::_helperNode->getPixelValue(3), 255);
}

TEST_F(TouchTests, PixelTestLeavesTheNodeAsItWasAndFollowsItsTransform) {
  eng::Sprite* s = cornerlessSprite({300, 300});
  s->setScale(3.0f);  // covers 270 .. 330; corners 270 .. 285
  s->setRotation(10);
  s->setSkewX(0);
  const Vec2 anchor = s->anchorPoint();
  eng::Touch corner = touchAt({272, 274});
  // Lies 20 units above the centre, beyond the 10 that the unscaled sprite reaches, so a hit shows
  // that the scale is taken into account.
  eng::Touch body = touchAt({300, 320});
  EXPECT_FALSE(PerfectTouchTest::TouchTest(s, &corner, 0, 0));
  EXPECT_TRUE(PerfectTouchTest::TouchTest(s, &body, 0, 0));
  EXPECT_EQ(s->position(), Vec2(300, 300));
  EXPECT_FLOAT_EQ(s->scale(), 3.0f);
  EXPECT_FLOAT_EQ(s->rotation(), 10);
  EXPECT_EQ(s->anchorPoint(), anchor);
}

TEST_F(TouchTests, PositiveMarginsDecideByBoundsAlone) {
  eng::Sprite* s = cornerlessSprite({300, 300});
  eng::Touch corner = touchAt({291, 291});
  eng::Touch outside = touchAt({289, 300});
  // Run for its side effect: it makes sure the shared helper exists, so that its flag can be
  // lowered and a later read noticed.
  PerfectTouchTest::TouchTestJustPixels(s, &corner);
  ASSERT_NE(PerfectTouchTest::_helperNode, nullptr);
  PerfectTouchTest::_helperNode->setPixelRead(false);
  // The point is on a transparent corner, yet it hits: one positive margin is enough to skip the
  // pixel test.
  EXPECT_TRUE(PerfectTouchTest::TouchTest(s, &corner, 1, 0));
  EXPECT_FALSE(PerfectTouchTest::_helperNode->getPixelRead());  // nothing was rendered
  // Margins do not extend to the left, so 289 stays outside a sprite that begins at 290.
  EXPECT_FALSE(PerfectTouchTest::TouchTest(s, &outside, 10, 10));
  EXPECT_FALSE(PerfectTouchTest::TouchTest(s, &corner, 0, 0));
  EXPECT_TRUE(PerfectTouchTest::_helperNode->getPixelRead());
}

TEST(TouchDetectHelper, CreateResetAndPixelPoint) {
  auto n = TouchDetectHelperNode::create({3, 4});
  EXPECT_EQ(n->getPixelPoint(), Vec2(3, 4));
  EXPECT_FALSE(n->getPixelRead());
  n->readPixel();  // no target: flag set, buffer untouched
  // The flag tells that readPixel ran, not that the buffer holds a pixel of an image.
  EXPECT_TRUE(n->getPixelRead());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(n->getPixelValue(i), 0);
  n->reset();
  EXPECT_FALSE(n->getPixelRead());
}

}  // namespace
