// Pixels through render textures on the software renderer.
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "render_fixture.h"

using namespace eng;

class RenderTargetTest : public eng::testing::RenderFixture {
 protected:
  // Adds a solid square whose bottom-left corner is at `at`. The parent owns the sprite, so the
  // returned pointer is good only while the parent lives. The image is stored under `name`, so
  // squares of different colours in one test need different names.
  Sprite* square(Node& parent, const char* name, Color4B c, Vec2 at, int size = 10) {
    writeImage(name, size, size, c);
    Sprite* s = parent.addChild(Sprite::create(name));
    s->setAnchorPoint({0, 0});
    s->setPosition(at);
    return s;
  }
  static constexpr Color4B kClear{0, 0, 0, 0};
  static constexpr Color4B kRed{255, 0, 0, 255};
  static constexpr Color4B kGreen{0, 255, 0, 255};
};

TEST_F(RenderTargetTest, ARedSquareReadsRedWhereItIsAndNothingElsewhere) {
  auto rt = RenderTexture::create(64, 64);
  auto root = Node::create();
  square(*root, "red.png", kRed, {20, 30});
  rt->begin();
  rt->drawNode(root.get());
  rt->end();
  // The square fills columns 20 to 29 and rows 30 to 39, counted from the bottom, so column 30 and
  // row 40 are the first ones outside.
  EXPECT_EQ(rt->readPixel(25, 35), kRed);
  EXPECT_EQ(rt->readPixel(20, 30), kRed) << "bottom-left pixel of the square";
  EXPECT_EQ(rt->readPixel(29, 39), kRed) << "top-right pixel of the square";
  EXPECT_EQ(rt->readPixel(30, 35), kClear);
  EXPECT_EQ(rt->readPixel(25, 40), kClear);
  EXPECT_EQ(rt->readPixel(5, 5), kClear);
  EXPECT_EQ(rt->readPixel(100, 5), kClear) << "outside the target";
  // Beginning again clears to the given colour.
  rt->begin({0, 0, 255, 255});
  rt->end();
  EXPECT_EQ(rt->readPixel(25, 35), (Color4B{0, 0, 255, 255}));
}

TEST_F(RenderTargetTest, CustomCommandsRunInDrawingOrder) {
  auto rt = RenderTexture::create(32, 32);
  auto red = Node::create();
  square(*red, "red.png", kRed, {0, 0});
  auto green = Node::create();
  square(*green, "green.png", kGreen, {0, 0});
  // A colour that is neither red nor clear, so the check below also fails if the command never
  // runs.
  Color4B seen{1, 2, 3, 4};
  rt->begin();
  rt->drawNode(red.get());
  // The command is queued between the two nodes and must see red, although green covers the same
  // pixels by the end. It captures by reference, so `seen` and `rt` have to outlive end().
  rt->addCustom([&] { seen = rt->readPixel(5, 5); });
  rt->drawNode(green.get());
  rt->end();
  EXPECT_EQ(seen, kRed) << "the command sees what was drawn before it, not after";
  EXPECT_EQ(rt->readPixel(5, 5), kGreen);
  // The same through a node's draw step queuing the command.
  struct Reader : Node {
    RenderTexture* rt = nullptr;
    Color4B got;
    void draw(RenderQueue& q, const Mat4&) override {
      // draw() only queues the read; reading here directly would come before the queued square is
      // drawn. The command keeps `this`, so the node must live until the queue has run, which its
      // parent `red` ensures.
      q.addCustom([this] { got = rt->readPixel(5, 5); });
    }
  };
  auto reader = std::make_unique<Reader>();
  reader->rt = rt.get();
  // Order 1 puts the reader after the square, so its command finds the red pixels.
  Reader* r = red->addChild(std::move(reader), 1);
  rt->begin();
  rt->drawNode(red.get());
  rt->end();
  EXPECT_EQ(r->got, kRed);
}

// The pixel touch test's set-up: one pixel, a viewport over the window, the node moved so that
// the point under the finger lands on that pixel.
TEST_F(RenderTargetTest, OnePixelTargetWithVirtualViewportReadsTheNodesPixel) {
  Image img;
  img.width = 20;
  img.height = 20;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool opaque = x < 10;  // left half red, right half transparent
      img.rgba.insert(img.rgba.end(), {uint8_t(opaque ? 255 : 0), 0, 0, uint8_t(opaque ? 255 : 0)});
    }
  writeImage("half.png", img);
  auto rt = RenderTexture::create(1, 1);
  rt->setVirtualViewport({0, 0}, Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 768));
  auto s = Sprite::create("half.png");
  s->setAnchorPoint({0, 0});
  struct Probe {
    Vec2 local;
    Color4B want;
  };
  // (9, 1) is in the last opaque column; (15, 12) is in the transparent half.
  for (const Probe& p : {Probe{{4, 12}, kRed}, Probe{{15, 12}, kClear}, Probe{{9, 1}, kRed}}) {
    // Moving the sprite by minus the local point brings that point to the origin, where the single
    // pixel is: for (4, 12) the sprite sits at (-4, -12).
    s->setPosition(Vec2(0, 0) - p.local);
    // Clears the pixel, so the red of one probe cannot pass for the result of the next.
    rt->begin();
    rt->drawNode(s.get());
    rt->end();
    EXPECT_EQ(rt->readPixel(0, 0), p.want) << p.local.x << "," << p.local.y;
  }
}

TEST_F(RenderTargetTest, BlendModesAndTheirFallbacks) {
  EXPECT_EQ(nearestBlend(BlendFunc::alpha()), BlendKind::Alpha);
  EXPECT_EQ(nearestBlend(BlendFunc::additive()), BlendKind::Additive);
  EXPECT_EQ(nearestBlend({1, 1}), BlendKind::Additive);
  EXPECT_EQ(nearestBlend(BlendFunc::premultiplied()), BlendKind::Premultiplied);
  EXPECT_EQ(nearestBlend({0x306, 0}), BlendKind::Alpha) << "a multiply pair falls back to alpha";

  auto rt = RenderTexture::create(16, 16);
  auto root = Node::create();
  Sprite* s = square(*root, "red.png", kRed, {0, 0});
  s->setOpacity(128);
  struct Case {
    BlendFunc blend;
    Color4B want;
  };
  // Opacity 128 is a weight of about 0.502. Alpha gives red 255 * 0.502 = 128 and leaves blue 200
  // * 0.498 = 100; additive adds the same red but keeps blue at 200.
  const Case cases[] = {
      {BlendFunc::alpha(), {128, 0, 100, 255}},
      {BlendFunc::additive(), {128, 0, 200, 255}},
      {BlendFunc{0x306, 0}, {128, 0, 100, 255}},  // unsupported here: drawn as alpha
  };
  for (const Case& c : cases) {
    s->setBlendFunc(c.blend);
    rt->begin({0, 0, 200, 255});
    rt->drawNode(root.get());
    rt->end();
    const Color4B got = rt->readPixel(4, 4);
    EXPECT_NEAR(got.r, c.want.r, 2) << c.blend.src << "/" << c.blend.dst;
    EXPECT_NEAR(got.g, c.want.g, 2);
    EXPECT_NEAR(got.b, c.want.b, 2) << c.blend.src << "/" << c.blend.dst;
  }
}

TEST_F(RenderTargetTest, ClipRectanglesNestAndUntexturedTrianglesUseVertexColour) {
  auto rt = RenderTexture::create(40, 40);
  RenderQueue q;
  struct Clipper : Node {
    Rect outer, inner;
    // The quad covers the whole 40 x 40 target, so the clips alone decide what shows. Each push
    // needs its own pop, or the clip would stay on for whatever is queued next.
    void draw(RenderQueue& queue, const Mat4&) override {
      const Color4B c{0, 0, 255, 255};
      const Vertex quad[4] = {{0, 0, 0, 0, c}, {40, 0, 0, 0, c}, {40, 40, 0, 0, c}, {0, 40, 0, 0, c}};
      queue.pushClip(outer);
      queue.pushClip(inner);
      queue.addQuad(nullptr, BlendFunc::alpha(), quad);
      queue.popClip();
      queue.popClip();
    }
  };
  Clipper clip;
  clip.outer = Rect(0, 0, 20, 20);
  clip.inner = Rect(10, 10, 20, 20);  // only (10..20, 10..20) is inside both
  rt->begin();
  rt->drawNode(&clip);
  rt->end();
  EXPECT_EQ(rt->readPixel(15, 15), (Color4B{0, 0, 255, 255}));
  // (5, 5) is inside the outer rectangle only, (25, 25) and (15, 25) inside the inner one only. A
  // nested clip that replaced the outer one, instead of intersecting it, would colour the last
  // two.
  EXPECT_EQ(rt->readPixel(5, 5), kClear);
  EXPECT_EQ(rt->readPixel(25, 25), kClear);
  EXPECT_EQ(rt->readPixel(15, 25), kClear);
  // After the queue the clip is gone.
  auto root = Node::create();
  // This square lies outside the outer rectangle, so a clip left over from the first drawing would
  // hide it.
  square(*root, "red.png", kRed, {30, 30});
  rt->begin();
  rt->drawNode(root.get());
  rt->end();
  EXPECT_EQ(rt->readPixel(35, 35), kRed);
}

TEST_F(RenderTargetTest, ItsTextureDrawsLikeAnImage) {
  auto src = RenderTexture::create(16, 16);
  auto root = Node::create();
  square(*root, "red.png", kRed, {0, 8}, 8);  // top-left quarter
  src->begin();
  src->drawNode(root.get());
  src->end();
  // The texture belongs to `src`, which has to stay alive while the copy is drawn.
  Texture* t = src->texture();
  ASSERT_TRUE(t->valid());
  EXPECT_EQ(t->pixels()[0], 255) << "row 0 is the top";
  auto copy = Sprite::create();
  copy->setTexture(t);
  copy->setAnchorPoint({0, 0});
  copy->setPosition(16, 0);
  auto dst = RenderTexture::create(32, 16);
  dst->begin();
  dst->drawNode(copy.get());
  dst->end();
  // The copy starts at x = 16, so these points are (2, 12), (2, 4) and (12, 12) of the source. A
  // texture drawn upside down would swap the first two results.
  EXPECT_EQ(dst->readPixel(18, 12), kRed);
  EXPECT_EQ(dst->readPixel(18, 4), kClear);
  EXPECT_EQ(dst->readPixel(28, 12), kClear);
}

TEST_F(RenderTargetTest, SurvivesTheBackendBeingReplaced) {
  auto rt = RenderTexture::create(8, 8);
  rt->begin({0, 255, 0, 255});
  rt->end();
  // The target was made under the previous backend and is not created again: the next begin() must
  // be enough to make it usable. Red instead of green shows that the new clear took effect.
  Renderer::setBackend(platform::createSoftwareRenderer(64, 64));
  rt->begin({255, 0, 0, 255});
  rt->end();
  EXPECT_EQ(rt->readPixel(1, 1), kRed);
}

// The software rasteriser maps a texture wrongly across a triangle this big unless the backend
// splits it: every stripe of a full-screen image must land where it is in the image.
TEST_F(RenderTargetTest, AFullScreenImageLandsPixelForPixel) {
  constexpr int kW = 1024, kH = 768, kStripe = 32;
  auto stripeColour = [](int x, int y) {
    // Bands run from 0 to 31 + 3 * 23 = 100. The colour bytes wrap at 256, but 37 is odd, so each
    // of these bands still has its own red value. A step to the next cell changes the band by 1
    // across and by 3 down.
    const int band = x / kStripe + 3 * (y / kStripe);
    return Color4B{uint8_t(band * 37), uint8_t(255 - band * 11), uint8_t(band % 2 ? 255 : 0), 255};
  };
  Image img;
  img.width = kW;
  img.height = kH;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const Color4B c = stripeColour(x, y);
      img.rgba.insert(img.rgba.end(), {c.r, c.g, c.b, c.a});
    }
  writeImage("screen.png", img);
  auto bg = Sprite::create("screen.png");
  bg->setAnchorPoint({0, 0});
  auto rt = RenderTexture::create(kW, kH);
  rt->begin();
  rt->drawNode(bg.get());
  rt->end();
  int wrong = 0;
  // One sample near the middle of each 32 x 32 cell, 32 * 24 = 768 in all. Colours must match
  // exactly, so a sample that lands in a neighbouring cell counts as wrong.
  for (int y = kStripe / 2; y < kH; y += kStripe)
    for (int x = kStripe / 2; x < kW; x += kStripe) {
      // readPixel counts rows from the bottom, the image from the top.
      wrong += !(rt->readPixel(x, kH - 1 - y) == stripeColour(x, y));
    }
  EXPECT_EQ(wrong, 0);
}
