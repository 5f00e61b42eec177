// Trimmed textures: an image read from a file stores only the box around its visible pixels,
// and draws exactly what the whole image draws, through sprites (texture rectangles, flips,
// rotation, scale) and triangle lists (progress timers).
#include <array>
#include <cmath>
#include <functional>

#include "engine/core/director.h"
#include "engine/render/progress.h"
#include "engine/render/sprite.h"
#include "render_fixture.h"

using namespace eng;

namespace {

constexpr int kW = 64, kH = 48;
// The visible pixels lie in columns 20..43 and rows 10..29.
constexpr int kLeft = 20, kRight = 43, kTop = 10, kBottom = 29;

class TrimTest : public eng::testing::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    image_.width = kW;
    image_.height = kH;
    image_.rgba.assign(size_t(kW) * kH * 4, 0);
    for (int y = kTop; y <= kBottom; ++y)
      for (int x = kLeft; x <= kRight; ++x) {
        uint8_t* p = &image_.rgba[(size_t(y) * kW + x) * 4];
        // Gradients across and down (a flip or a shift shows), and a soft (half-transparent) rim.
        const bool rim = x == kLeft || x == kRight || y == kTop || y == kBottom;
        p[0] = uint8_t(40 + (x - kLeft) * 6);
        p[1] = uint8_t(40 + (y - kTop) * 8);
        p[2] = uint8_t(200 - (x - kLeft) * 3);
        p[3] = rim ? 128 : 255;
      }
    writeImage("art.png", image_);
  }

  // The whole image kept whole (made by the program, never trimmed) beside the file's texture.
  Texture* whole() { return TextureCache::get().add("whole", kW, kH, image_.rgba); }
  Texture* fromFile() { return TextureCache::get().load("art.png"); }

  // The frame's 200 x 200 top-left block with one node drawn, set up by `shape`, from `texture`.
  std::vector<uint8_t> drawn(Texture* texture, const std::function<std::unique_ptr<Node>(Texture*)>& shape) {
    auto scene = Scene::create();
    scene->addChild(shape(texture));
    Director::get().runWithScene(std::move(scene));
    runtime_.step();
    RenderQueue q;
    Director::get().render(q);
    for (const Vertex& v : q.vertices()) {
      EXPECT_GE(v.u, 0.0f);
      EXPECT_LE(v.u, 1.0f);
      EXPECT_GE(v.v, 0.0f);
      EXPECT_LE(v.v, 1.0f);
    }
    Renderer* r = Renderer::backend();
    r->beginFrame({10, 20, 30, 255});
    r->submit(q, Size(1024, 768));
    std::vector<uint8_t> px(200 * 200 * 4);
    EXPECT_TRUE(r->readPixels(nullptr, 0, 0, 200, 200, px.data()));
    Director::get().reset();
    return px;
  }

  // Pixels of `a` that no pixel of `b` at most two pixels away matches within 40 levels, and
  // the other way round. SDL's software rasteriser snaps corners to whole pixels and texels, so
  // geometry cut at the box's edge can sample a neighbouring texel (two pixels at a scale of two),
  // and it copies an upright rectangle a pixel wider and taller than it is, doubling a column and
  // a row that depend on the source's size. Anything drawn in the wrong place, flipped, cut off
  // or added leaves far more than a few pixels unmatched.
  static int pixelsUnmatched(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    auto oneWay = [](const std::vector<uint8_t>& p, const std::vector<uint8_t>& q) {
      int n = 0;
      for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
          const uint8_t* pp = &p[(size_t(y) * 200 + x) * 4];
          bool matched = false;
          for (int dy = -2; dy <= 2 && !matched; ++dy)
            for (int dx = -2; dx <= 2 && !matched; ++dx) {
              const int qx = x + dx, qy = y + dy;
              if (qx < 0 || qy < 0 || qx >= 200 || qy >= 200) continue;
              const uint8_t* qq = &q[(size_t(qy) * 200 + qx) * 4];
              int worst = 0;
              for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(pp[c]) - int(qq[c])));
              matched = worst <= 40;
            }
          n += !matched;
        }
      return n;
    };
    return oneWay(a, b) + oneWay(b, a);
  }
  static int pixelsDrawn(const std::vector<uint8_t>& px) {
    int n = 0;
    for (size_t i = 0; i < px.size(); i += 4) n += px[i] != 10 || px[i + 1] != 20 || px[i + 2] != 30;
    return n;
  }

  Image image_;
};

struct SpriteCase {
  const char* name;
  Rect rect;  // texture rectangle; empty: the whole image
  bool flipX, flipY;
  float rotation, scale;
};

constexpr SpriteCase kSpriteCases[] = {
    {"whole image", {}, false, false, 0, 1},
    {"rectangle across the box's corner", {30, 20, 30, 24}, false, false, 0, 1},
    {"rectangle inside the box", {24, 12, 10, 8}, false, false, 0, 1},
    {"rectangle wholly outside the box", {0, 32, 20, 16}, false, false, 0, 1},
    {"flipped both ways", {30, 20, 30, 24}, true, true, 0, 1},
    {"flipped across", {}, true, false, 0, 1},
    {"turned a little", {30, 20, 30, 24}, false, false, 30, 1},
    {"turned half", {}, false, false, 180, 2},
    {"magnified", {10, 5, 40, 30}, false, false, 0, 3},
    {"turned a quarter", {30, 20, 30, 24}, false, false, 90, 1},
    {"turned three quarters", {}, false, false, 270, 1},
    {"rectangle turned half", {30, 20, 30, 24}, false, false, 180, 1},
};

}  // namespace

TEST_F(TrimTest, AnImageFromAFileStoresItsVisibleBoxWithAClearRim) {
  Texture* t = fromFile();
  EXPECT_EQ(t->width(), kW) << "the size stays the whole image's";
  EXPECT_EQ(t->height(), kH);
  EXPECT_TRUE(t->trimmed());
  EXPECT_EQ(t->storedRect(), (PixelRect{kLeft - 1, kTop - 1, kRight - kLeft + 3, kBottom - kTop + 3}));
  EXPECT_EQ(t->storedBytes(), size_t(kRight - kLeft + 3) * (kBottom - kTop + 3) * 4);
  EXPECT_EQ(TextureCache::get().unusedBytes(), t->storedBytes()) << "the budget counts what is stored";
  EXPECT_EQ(TextureCache::get().heldBytes(), 0u) << "handed to the backend when loaded";
  EXPECT_EQ(t->pixels(), image_.rgba) << "the whole image is still there to read";

  Texture* made = whole();
  EXPECT_FALSE(made->trimmed()) << "images the program makes are kept whole";
  EXPECT_EQ(made->storedBytes(), size_t(kW) * kH * 4);
}

TEST_F(TrimTest, SpritesDrawTheSamePixelsAsFromTheWholeImage) {
  for (const SpriteCase& c : kSpriteCases) {
    auto shape = [&](Texture* t) -> std::unique_ptr<Node> {
      auto s = Sprite::create();
      s->setTexture(t);
      if (c.rect.size.width > 0) s->setTextureRect(c.rect);
      s->setFlippedX(c.flipX);
      s->setFlippedY(c.flipY);
      s->setRotation(c.rotation);
      s->setScale(c.scale);
      s->setPosition({100, 668});
      return s;
    };
    const auto expected = drawn(whole(), shape);
    const auto got = drawn(fromFile(), shape);
    EXPECT_LE(pixelsUnmatched(expected, got), pixelsDrawn(expected) / 20) << c.name;
  }
}

TEST_F(TrimTest, ProgressTimersClipTheirTrianglesToTheBox) {
  for (auto type : {ProgressTimer::Type::Radial, ProgressTimer::Type::Bar}) {
    for (float percent : {15.0f, 60.0f, 100.0f}) {
      auto shape = [&](Texture* t) -> std::unique_ptr<Node> {
        auto s = Sprite::create();
        s->setTexture(t);
        auto p = ProgressTimer::create(std::move(s));
        p->setType(type);
        p->setMidpoint({0.3f, 0.6f});
        p->setBarChangeRate({1, 0});
        p->setPercentage(percent);
        p->setScale(2);
        p->setPosition({100, 668});
        return p;
      };
      const auto expected = drawn(whole(), shape);
      const auto got = drawn(fromFile(), shape);
      EXPECT_LE(pixelsUnmatched(expected, got), pixelsDrawn(expected) / 20) << int(type) << " at " << percent << " %";
      EXPECT_GT(pixelsDrawn(got), 0);
    }
  }
}

TEST_F(TrimTest, ClippedTrianglesKeepTheirMappingAndCoverOnlyTheBox) {
  Texture* t = fromFile();
  const PixelRect box = t->storedRect();
  // One triangle over the whole image, position = texture coordinate * image size (y down).
  const Vertex tri[3] = {{0, 0, 0, 0, {}}, {2 * kW, 0, 2, 0, {}}, {0, 2 * kH, 0, 2, {}}};
  const uint16_t idx[3] = {0, 1, 2};
  RenderQueue q;
  q.addTriangles(t, BlendFunc::alpha(), tri, 3, idx, 3);
  double area = 0;
  const auto& v = q.vertices();
  const auto& ix = q.indices();
  for (size_t i = 0; i + 2 < ix.size(); i += 3) {
    const Vertex &a = v[ix[i]], &b = v[ix[i + 1]], &c = v[ix[i + 2]];
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  for (uint32_t i : ix) {
    // Back from the stored part to the whole image: the point keeps its place.
    const float u = (v[i].u * box.width + box.x) / kW, w = (v[i].v * box.height + box.y) / kH;
    EXPECT_NEAR(v[i].x, u * kW, 1e-3);
    EXPECT_NEAR(v[i].y, w * kH, 1e-3);
  }
  EXPECT_NEAR(area, double(box.width) * box.height, 1e-2) << "the box lies wholly inside the triangle";

  RenderQueue outside;
  const Vertex corner[3] = {{0, 0, 0, 0, {}}, {5, 0, 0.05f, 0, {}}, {0, 5, 0, 0.05f, {}}};
  outside.addTriangles(t, BlendFunc::alpha(), corner, 3, idx, 3);
  EXPECT_TRUE(outside.indices().empty()) << "a triangle beyond the box draws nothing";
}

TEST_F(TrimTest, AClearImageStoresOnePixelAndDrawsNothing) {
  writeImage("clear.png", 300, 200, {0, 0, 0, 0});
  Texture* t = TextureCache::get().load("clear.png");
  EXPECT_TRUE(t->valid());
  EXPECT_EQ(t->size(), Size(300, 200));
  EXPECT_EQ(t->storedBytes(), 4u);
  const auto px = drawn(t, [](Texture* tex) -> std::unique_ptr<Node> {
    auto s = Sprite::create();
    s->setTexture(tex);
    s->setPosition({100, 668});
    return s;
  });
  EXPECT_EQ(pixelsDrawn(px), 0);
  EXPECT_EQ(t->pixels(), std::vector<uint8_t>(300 * 200 * 4, 0));
}

TEST_F(TrimTest, EveryWayOfReadingTheFileGivesTheSameBox) {
  // An opaque image is kept whole.
  writeImage("opaque.png", 16, 16, {9, 9, 9, 255});
  EXPECT_FALSE(TextureCache::get().load("opaque.png")->trimmed());
  const PixelRect box = fromFile()->storedRect();

  // Prepared on a worker.
  TextureCache::get().clear();
  TextureCache::get().prepare({"art.png"});
  TextureCache::get().finishPreparing();
  ASSERT_TRUE(TextureCache::get().isCached("art.png"));
  EXPECT_EQ(fromFile()->storedRect(), box);

  // Decoded on demand: the box is known once the pixels are first needed.
  TextureCache::get().clear();
  TextureCache::get().setDecodeOnDemand(true);
  Texture* t = fromFile();
  EXPECT_FALSE(t->holdsPixels());
  EXPECT_EQ(t->storedRect(), box);
  TextureCache::get().setDecodeOnDemand(false);

  // Uploaded (the pixels go) and read again for a new backend: the same box and pixels.
  Renderer::backend()->prepareTexture(t);
  EXPECT_FALSE(t->holdsPixels());
  EXPECT_EQ(t->storedRect(), box);
  Renderer::setBackend(platform::createSoftwareRenderer(1024, 768));
  EXPECT_EQ(t->storedPixels().size(), size_t(box.width) * box.height * 4);
  EXPECT_EQ(t->storedRect(), box);
  EXPECT_EQ(t->pixels(), image_.rgba);
}
