// A window of another shape than the design: a host that keeps the proportions gets one scale
// and black bands (touches and pixels agree on where the design lies); exact fit stretches.
#include "engine/core/director.h"
#include "engine/platform/screenshot.h"
#include "engine/render/sprite.h"
#include "render_fixture.h"

using namespace eng;

namespace {

class Letterbox : public eng::testing::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    writeImage("screen.png", 1024, 768, {255, 255, 255, 255});
    writeImage("wide.png", 300, 100, {255, 0, 0, 255});
    auto scene = Scene::create();
    Sprite* screen = scene->addChild(Sprite::create("screen.png"));
    screen->setPosition(512, 384);
    // Sticks out past the right edge of the design, into where a band is.
    Sprite* wide = scene->addChild(Sprite::create("wide.png"));
    wide->setPosition(1024, 384);
    Director::get().runWithScene(std::move(scene));
    View& v = Director::get().view();
    v.setFrameSize({800, 450});
    v.setDesignResolutionSize(1024, 768);
  }
  void TearDown() override {
    Director::get().view().setKeepAspect(false);
    RenderFixture::TearDown();
  }
  static Color4B at(const Image& img, int x, int y) { return pixelAt(img, x, y); }
};

TEST_F(Letterbox, KeptProportionsPutTheDesignBetweenBlackBands) {
  View& v = Director::get().view();
  v.setKeepAspect(true);
  // 450 / 768 is the smaller factor: 600 x 450 pixels of design, 100-pixel bands left and right.
  EXPECT_FLOAT_EQ(v.scaleX(), 450.0f / 768);
  EXPECT_FLOAT_EQ(v.scaleY(), v.scaleX());
  EXPECT_EQ(v.frameOffset(), Vec2(100, 0));
  EXPECT_EQ(v.windowToDesign({100, 0}), Vec2(0, 768));
  EXPECT_EQ(v.windowToDesign({700, 450}), Vec2(1024, 0));
  EXPECT_EQ(v.designToWindow({512, 384}), Vec2(400, 225));

  const Image img = screenshot();
  ASSERT_EQ(img.width, 800);
  ASSERT_EQ(img.height, 450);
  const Color4B black{0, 0, 0, 255}, white{255, 255, 255, 255}, red{255, 0, 0, 255};
  EXPECT_EQ(at(img, 50, 225), black);
  EXPECT_EQ(at(img, 750, 225), black);  // the part of the red sprite outside the design
  EXPECT_EQ(at(img, 110, 225), white);
  EXPECT_EQ(at(img, 690, 225), red);
  EXPECT_EQ(at(img, 400, 10), white);
}

TEST_F(Letterbox, ExactFitStretchesOverTheWholeWindow) {
  View& v = Director::get().view();
  EXPECT_FLOAT_EQ(v.scaleX(), 800.0f / 1024);
  EXPECT_FLOAT_EQ(v.scaleY(), 450.0f / 768);
  EXPECT_EQ(v.frameOffset(), Vec2(0, 0));
  const Image img = screenshot();
  EXPECT_EQ(at(img, 50, 225), (Color4B{255, 255, 255, 255}));
}

TEST_F(Letterbox, AScenesOwnDesignIsShownWhileItRunsAndGivenBackWhenPopped) {
  View& v = Director::get().view();
  v.setKeepAspect(true);
  v.setFrameSize({768, 1024});
  v.setDesignResolutionSize(768, 1024);
  auto landscape = Scene::create();
  landscape->setOwnDesign(Size(1024, 768));
  Director::get().replaceScene(std::move(landscape));
  runtime_.step();
  EXPECT_EQ(Director::get().visibleSize(), Size(1024, 768));
  EXPECT_EQ(v.frameOffset(), Vec2(0, (1024 - 768 * 0.75f) / 2));
  Director::get().pushScene(Scene::create());
  EXPECT_EQ(Director::get().visibleSize(), Size(768, 1024));
  Director::get().popScene();
  EXPECT_EQ(Director::get().visibleSize(), Size(1024, 768));
  Director::get().reset();
  EXPECT_EQ(Director::get().visibleSize(), Size(768, 1024));
}

}  // namespace
