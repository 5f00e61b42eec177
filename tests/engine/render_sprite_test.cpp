/*
 * Checks sprites at two levels: the quads and batches they put into a RenderQueue, and the pixels
 * of finished frames. The geometry tests call buildQuad() with the node's world transform, or
 * visit a parent, and need no running scene. The frame tests hand a scene to the Director, step
 * the runtime and then read a screenshot. Quad vertices run bottom-left, bottom-right, top-right,
 * top-left, with v growing down the image, and the expected values are indexed in that order.
 */
#include <cmath>

#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/platform/screenshot.h"
#include "engine/render/sprite.h"
#include "render_fixture.h"

using namespace eng;

using SpriteTest = eng::testing::RenderFixture;

TEST_F(SpriteTest, TakesTheSizeOfEachNewImage) {
  writeImage("a.png", 40, 20, {255, 255, 255, 255});
  writeImage("b.png", 8, 30, {255, 255, 255, 255});
  auto s = Sprite::create("a.png");
  EXPECT_EQ(s->contentSize(), Size(40, 20));
  EXPECT_EQ(s->file(), "a.png");
  s->setTexture("b.png");
  EXPECT_EQ(s->contentSize(), Size(8, 30));
  EXPECT_EQ(s->textureRect(), Rect(0, 0, 8, 30));
  auto empty = Sprite::create();
  EXPECT_EQ(empty->contentSize(), Size(0, 0));
  EXPECT_EQ(empty->texture(), nullptr);
  // Taking a Texture directly sizes the sprite just as a file name does.
  empty->setTexture(s->texture());
  EXPECT_EQ(empty->contentSize(), Size(8, 30));
}

TEST_F(SpriteTest, QuadFollowsAnchorFlipAndTextureRect) {
  writeImage("a.png", 40, 20, {255, 255, 255, 255});
  auto s = Sprite::create("a.png");
  s->setPosition(100, 100);
  RenderQueue q;
  Vertex v[4];
  s->buildQuad(q, s->nodeToWorldTransform(), v);
  // The default anchor is the centre: 40 x 20 at (100, 100) spans 80 to 120 and 90 to 110.
  const Vec2 corners[4] = {{80, 90}, {120, 90}, {120, 110}, {80, 110}};
  const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(v[i].x, corners[i].x, 1e-4) << i;
    EXPECT_NEAR(v[i].y, corners[i].y, 1e-4) << i;
    EXPECT_FLOAT_EQ(v[i].u, uvs[i].x) << i;
    EXPECT_FLOAT_EQ(v[i].v, uvs[i].y) << i;
  }
  s->setFlippedX(true);
  s->buildQuad(q, s->nodeToWorldTransform(), v);
  // A flip swaps the texture coordinates of opposite edges; v stays as it was for a horizontal
  // one.
  EXPECT_FLOAT_EQ(v[0].u, 1);
  EXPECT_FLOAT_EQ(v[1].u, 0);
  EXPECT_FLOAT_EQ(v[0].v, 1);
  s->setFlippedX(false);
  s->setFlippedY(true);
  s->buildQuad(q, s->nodeToWorldTransform(), v);
  EXPECT_FLOAT_EQ(v[0].v, 0);
  EXPECT_FLOAT_EQ(v[3].v, 1);
  s->setFlippedY(false);
  // The right half, top row band: 20 x 10 pixels from (20, 0).
  s->setTextureRect(Rect(20, 0, 20, 10));
  EXPECT_EQ(s->contentSize(), Size(20, 10));
  s->buildQuad(q, s->nodeToWorldTransform(), v);
  // u runs from 20 / 40 to 40 / 40. The rectangle's y counts from the top of the image, so the top
  // edge has v = 0 and the bottom edge 10 / 20.
  EXPECT_FLOAT_EQ(v[0].u, 0.5f);
  EXPECT_FLOAT_EQ(v[1].u, 1.0f);
  EXPECT_FLOAT_EQ(v[0].v, 0.5f);
  EXPECT_FLOAT_EQ(v[3].v, 0.0f);
}

TEST_F(SpriteTest, ColourAndOwnOpacityOnlyReachTheVertices) {
  writeImage("a.png", 4, 4, {255, 255, 255, 255});
  auto parent = Sprite::create("a.png");
  parent->setOpacity(100);
  Sprite* child = parent->addChild(Sprite::create("a.png"));
  child->setColor({10, 20, 30});
  child->setOpacity(200);
  RenderQueue q;
  parent->visit(q, Mat4::identity());
  ASSERT_EQ(q.vertices().size(), 8u);
  // The parent's four vertices come first, then the child's. The child keeps its own 200;
  // multiplied by the parent's opacity it would be about 78.
  EXPECT_EQ(q.vertices()[0].color, (Color4B{255, 255, 255, 100}));
  EXPECT_EQ(q.vertices()[4].color, (Color4B{10, 20, 30, 200}));
  // Same texture and blend: one batch.
  EXPECT_EQ(q.commands().size(), 1u);
  child->setOpacity(0);
  // visit() adds to the queue, so the eight earlier vertices have to go before counting again.
  q.clear();
  parent->visit(q, Mat4::identity());
  EXPECT_EQ(q.vertices().size(), 4u) << "a fully transparent sprite is not drawn";
}

TEST_F(SpriteTest, FrameAnimationShowsEachImageWithItsSize) {
  writeImage("f1.png", 10, 10, {255, 0, 0, 255});
  writeImage("f2.png", 20, 12, {0, 255, 0, 255});
  auto scene = Scene::create();
  Sprite* s = scene->addChild(Sprite::create("f1.png"));
  Director::get().runWithScene(std::move(scene));
  FrameAnimation anim;
  anim.frames = {"f1.png", "f2.png"};
  anim.delayPerFrame = 0.1;
  anim.restoreOriginalFrame = true;
  s->runAction(act::animate(anim));
  // 0.15 falls in the second frame's slot, 0.1 to 0.2. The next advance reaches 0.25, past the
  // end, where restoreOriginalFrame brings back f1.png and its size.
  runtime_.advance(0.15);
  EXPECT_EQ(s->currentFrame(), "f2.png");
  EXPECT_EQ(s->contentSize(), Size(20, 12));
  runtime_.advance(0.1);
  EXPECT_EQ(s->currentFrame(), "f1.png");
  EXPECT_EQ(s->contentSize(), Size(10, 10));
}

// A quad turned about its vertical axis: each edge is scaled by eye / (eye - z).
TEST_F(SpriteTest, TiltedQuadIsDrawnInPerspective) {
  writeImage("a.png", 200, 100, {255, 255, 255, 255});
  auto s = Sprite::create("a.png");
  s->setPosition(512, 384);
  RenderQueue q;
  q.setDesignSize({1024, 768});
  // Read after the design size is set. Half the height over tan(30 degrees) gives 384 / 0.577,
  // about 665.
  const float eye = q.eyeDistance();
  EXPECT_NEAR(2 * std::atan(384 / eye) * 180 / kPi, 60, 0.1) << "60-degree vertical field of view";
  for (float deg : {5.0f, 30.0f, -30.0f}) {
    s->setRotation3DY(deg);
    Vertex v[4];
    s->buildQuad(q, s->nodeToWorldTransform(), v);
    const float c = std::cos(degToRad(deg)), sn = std::sin(degToRad(deg));
    // Right edge at x = +100 from the centre goes to depth -100 sin, the left edge to +100 sin.
    const float fRight = eye / (eye + 100 * sn), fLeft = eye / (eye - 100 * sn);
    // At 30 degrees the right edge has the factor 665 / 715 = 0.930 and lands at x = 512 + 86.6 *
    // 0.930 = 592.5, with a height of 93. The left edge has 665 / 615 = 1.081, so it lands at
    // 418.4 with a height of 108.
    EXPECT_NEAR(v[1].x, 512 + 100 * c * fRight, 1e-2) << deg;
    EXPECT_NEAR(v[0].x, 512 - 100 * c * fLeft, 1e-2) << deg;
    EXPECT_NEAR(v[2].y - v[1].y, 100 * fRight, 1e-2) << deg;
    EXPECT_NEAR(v[3].y - v[0].y, 100 * fLeft, 1e-2) << deg;
    if (deg > 0) {
      EXPECT_LT(v[2].y - v[1].y, v[3].y - v[0].y) << "the far edge looks shorter";
    }
  }
  // A 2-D rotation stays flat.
  s->setRotation3DY(0);
  s->setRotation(90);
  Vertex v[4];
  s->buildQuad(q, s->nodeToWorldTransform(), v);
  // Positive rotation is clockwise: the bottom-left corner's offset (-100, -50) turns into (-50,
  // 100).
  EXPECT_NEAR(v[0].x, 512 - 50, 1e-3);
  EXPECT_NEAR(v[0].y, 384 + 100, 1e-3);
}

// The whole path: scene -> draw list -> software renderer -> PNG -> pixels.
TEST_F(SpriteTest, ScreenshotShowsTheSpriteWhereItIs) {
  writeImage("red.png", 20, 20, {255, 0, 0, 255});
  for (Size frame : {Size(1024, 768), Size(512, 384)}) {
    Director::get().reset();
    Director::get().view().setFrameSize(frame);
    Director::get().view().setDesignResolutionSize(1024, 768);
    auto scene = Scene::create();
    Sprite* s = scene->addChild(Sprite::create("red.png"));
    s->setAnchorPoint({0, 0});
    s->setPosition(100, 200);
    Director::get().runWithScene(std::move(scene));
    runtime_.step();
    const Image img = screenshot();
    ASSERT_EQ(img.width, int(frame.width));
    ASSERT_EQ(img.height, int(frame.height));
    // Takes design units, so the same three points serve both window sizes; in the half-size
    // window design x 110 is column 55.
    auto pixel = [&](Vec2 design) {
      const Vec2 w = Director::get().view().designToWindow(design);
      return pixelAt(img, int(w.x), int(w.y));
    };
    // The sprite covers 100 to 120 by 200 to 220. The other two points lie just right of it and
    // just below it, on the opaque black background.
    EXPECT_EQ(pixel({110, 210}), (Color4B{255, 0, 0, 255})) << frame.width;
    EXPECT_EQ(pixel({130, 210}), (Color4B{0, 0, 0, 255})) << frame.width;
    EXPECT_EQ(pixel({110, 190}), (Color4B{0, 0, 0, 255})) << frame.width;
  }
}

TEST_F(SpriteTest, FrameCarriesTheSceneFadeAndTheHostOverlayOnTop) {
  writeImage("red.png", 1024, 768, {255, 0, 0, 255});
  // A scene has to be running already for replaceScene to have something to fade from.
  auto first = Scene::create();
  Director::get().runWithScene(std::move(first));
  runtime_.step();
  auto scene = Scene::create();
  Sprite* s = scene->addChild(Sprite::create("red.png"));
  s->setAnchorPoint({0, 0});
  Director::get().replaceScene(std::move(scene), 1.0f);
  runtime_.step();
  runtime_.advance(0.5);
  // The expected colour is worked out from the fade the Director reports, not from an assumed 0.5.
  // The range check keeps it far enough from both ends to show a real mix.
  const float fade = Director::get().fadeAmount();
  ASSERT_GT(fade, 0.3f);
  ASSERT_LT(fade, 0.7f);
  const Color4B banner{0, 255, 0, 255};
  auto overlay = [&](RenderQueue& q) {
    // A band 50 units high along the bottom of the design area. Without a texture the vertex
    // colour is what shows.
    const Vertex quad[4] = {{0, 0, 0, 0, banner}, {1024, 0, 0, 0, banner}, {1024, 50, 0, 0, banner}, {0, 50, 0, 0, banner}};
    q.addQuad(nullptr, BlendFunc::alpha(), quad);
  };
  const std::string path = (dir_ / "fade.png").string();
  ASSERT_TRUE(platform::saveScreenshot(path, overlay));
  Image img;
  ASSERT_TRUE(decodeImage(*Files::read(path), img));
  // Rows count from the top of the image, so row 760 of 768 lies within the bottom band and row
  // 300 well above it.
  auto at = [&](int x, int y) { return &img.rgba[(size_t(y) * img.width + x) * 4]; };
  EXPECT_NEAR(at(500, 300)[0], 255 * (1 - fade), 3) << "the new scene shows through the fade";
  EXPECT_EQ(at(500, 760)[1], 255) << "the overlay is drawn over the fade";
  EXPECT_EQ(at(500, 760)[0], 0);
}

TEST_F(SpriteTest, MirroredSpritesAreDrawnWhole) {
  // The big one is split into pieces on the software renderer; the small one is not.
  for (Size size : {Size(400, 300), Size(200, 150)}) {
    writeImage("red.png", int(size.width), int(size.height), {255, 0, 0, 255});
    // Both rounds use the name red.png, so without this the second could get the cached 400 x 300
    // texture.
    TextureCache::get().clear();
    Director::get().reset();
    Director::get().view().setDesignResolutionSize(1024, 768);
    auto scene = Scene::create();
    Sprite* s = scene->addChild(Sprite::create("red.png"));
    s->setPosition(512, 384);
    // Mirroring by scale reverses the winding of the quad's triangles, unlike setFlippedX, which
    // changes the texture coordinates.
    s->setScaleX(-1);
    Director::get().runWithScene(std::move(scene));
    runtime_.step();
    const Image img = screenshot();
    ASSERT_EQ(img.width, 1024);
    int holes = 0;
    // Samples every fourth pixel, 4 pixels in from the edges. The background's red is 0, so a
    // missing piece shows up as holes. The area is centred in the frame, so the direction of the
    // rows does not matter.
    for (int y = int(384 - size.height / 2 + 4); y < int(384 + size.height / 2 - 4); y += 4)
      for (int x = int(512 - size.width / 2 + 4); x < int(512 + size.width / 2 - 4); x += 4)
        holes += img.rgba[(size_t(y) * img.width + size_t(x)) * 4] != 255;
    EXPECT_EQ(holes, 0) << size.width;
  }
}
