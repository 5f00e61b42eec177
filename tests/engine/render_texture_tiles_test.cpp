// The SDL backend stores a large image as a grid of tiles, each its own texture with one pixel of
// each neighbour, so that creating, copying and freeing it go a tile at a time. Drawn, it must
// give the pixels of the image stored whole.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/director.h"
#include "render_fixture.h"

using namespace eng;
using eng::testing::patterned;

namespace {


// Changes slowly: a texel's neighbour is close to it, and a seam would show as a jump.
Image smooth(int w, int h) {
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &img.rgba[(size_t(y) * w + x) * 4];
      p[0] = uint8_t(x * 255 / w);
      p[1] = uint8_t(y * 255 / h);
      p[2] = uint8_t(128 + 100 * std::sin(float(x + y) / 40.0f));
      p[3] = 255;
    }
  return img;
}

struct Difference {
  int pixels = 0;    // pixels that differ at all
  int largest = 0;   // the largest difference of a channel
};

Difference compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  Difference d;
  for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
    int most = 0;
    for (int c = 0; c < 4; ++c) most = std::max(most, std::abs(int(a[i + c]) - int(b[i + c])));
    d.pixels += most > 0;
    d.largest = std::max(d.largest, most);
  }
  return d;
}

int shown(const std::vector<uint8_t>& px) {
  int n = 0;
  for (size_t i = 0; i < px.size(); i += 4) n += (px[i] | px[i + 1] | px[i + 2]) != 0;
  return n;
}

Vertex at(float x, float y, float u, float v) { return {x, y, u, v, {255, 255, 255, 255}}; }

// A quad of the whole texture: its centre, size, turn (degrees) and mirroring.
void addSprite(RenderQueue& q, Texture* t, Vec2 centre, Size size, float degrees, bool mirrorU = false,
               bool mirrorV = false) {
  const float c = std::cos(degrees * 3.14159265f / 180), s = std::sin(degrees * 3.14159265f / 180);
  auto corner = [&](float dx, float dy, float u, float v) {
    const float x = dx * size.width / 2, y = dy * size.height / 2;
    return at(centre.x + x * c - y * s, centre.y + x * s + y * c, mirrorU ? 1 - u : u, mirrorV ? 1 - v : v);
  };
  const Vertex quad[4] = {corner(-1, -1, 0, 1), corner(1, -1, 1, 1), corner(1, 1, 1, 0), corner(-1, 1, 0, 0)};
  q.addQuad(t, BlendFunc::alpha(), quad);
}

// A fan of triangles around a point, texture coordinates following the positions: every
// triangle crosses tiles' edges.
void addFan(RenderQueue& q, Texture* t, Vec2 centre, float radius) {
  std::vector<Vertex> v{at(centre.x, centre.y, 0.5f, 0.5f)};
  std::vector<uint16_t> idx;
  constexpr int kSpokes = 9;
  for (int i = 0; i <= kSpokes; ++i) {
    const float a = float(i) * 2 * 3.14159265f / kSpokes;
    v.push_back(at(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), 0.5f + 0.5f * std::cos(a),
                   0.5f - 0.5f * std::sin(a)));
    if (i > 0) idx.insert(idx.end(), {0, uint16_t(i), uint16_t(i + 1)});
  }
  q.addTriangles(t, BlendFunc::alpha(), v.data(), v.size(), idx.data(), idx.size());
}

class TextureTilesTest : public eng::testing::RenderFixture {
 protected:
  // The frame drawn from the queue `add` fills, with the texture stored in tiles of `side` pixels
  // (0: whole), uploaded afresh: as many textures made (or released tiles taken) as the image has
  // tiles.
  std::vector<uint8_t> drawn(Texture* t, int side, const std::function<void(RenderQueue&)>& add) {
    t->releaseBackendHandle();
    Renderer::backend()->setTileSide(side);
    RenderQueue q;
    add(q);
    Renderer* r = Renderer::backend();
    const auto made = [] { return texturesUploadedOnThisThread().count + texturesUploadedOnThisThread().reused; };
    const uint64_t madeBefore = made();
    r->beginFrame({0, 0, 0, 255});
    r->submit(q, Size(1024, 768));
    const PixelRect& stored = t->storedRect();
    const auto tiles = side == 0 ? 1 : ((stored.width + side - 1) / side) * ((stored.height + side - 1) / side);
    EXPECT_EQ(made() - madeBefore, uint64_t(tiles)) << "textures made or taken from released tiles";
    std::vector<uint8_t> px(1024 * 768 * 4);
    EXPECT_TRUE(r->readPixels(nullptr, 0, 0, 1024, 768, px.data()));
    return px;
  }

  // A frame, after a while for the workers when nothing is uploading.
  void waitThenStep() {
    if (TextureCache::get().uploadsInParts() == 0 && TextureCache::get().preparing() > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    runtime_.step();
  }
};

struct DrawCase {
  const char* name;
  std::function<void(RenderQueue&, Texture*)> add;
};

}  // namespace

TEST_F(TextureTilesTest, ATiledImageDrawsTheSamePixelsAsTheWholeOne) {
  writeImage("pattern.png", patterned(300, 200));
  writeImage("trimmed.png", patterned(340, 260, 30));
  Texture* pattern = TextureCache::get().load("pattern.png");
  Texture* trimmed = TextureCache::get().load("trimmed.png");
  ASSERT_TRUE(trimmed->trimmed());
  // 64-pixel tiles: 5 x 4 of them, seams every 64 texels; positions on whole pixels.
  const DrawCase cases[] = {
      {"upright", [](RenderQueue& q, Texture* t) { addSprite(q, t, {300, 300}, {300, 200}, 0); }},
      {"mirrored across", [](RenderQueue& q, Texture* t) { addSprite(q, t, {300, 300}, {300, 200}, 0, true); }},
      {"mirrored upside down", [](RenderQueue& q, Texture* t) { addSprite(q, t, {300, 300}, {300, 200}, 0, false, true); }},
      {"a quarter turn", [](RenderQueue& q, Texture* t) { addSprite(q, t, {400, 400}, {300, 200}, 90); }},
      {"half size", [](RenderQueue& q, Texture* t) { addSprite(q, t, {300, 300}, {150, 100}, 0); }},
      {"two at once", [](RenderQueue& q, Texture* t) {
         addSprite(q, t, {200, 200}, {300, 200}, 0);
         addSprite(q, t, {600, 500}, {300, 200}, 0, true, true);
       }},
  };
  for (Texture* t : {pattern, trimmed}) {
    for (const DrawCase& c : cases) {
      SCOPED_TRACE(t->name() + ", " + c.name);
      const auto whole = drawn(t, 0, [&](RenderQueue& q) { c.add(q, t); });
      ASSERT_GT(shown(whole), 5000);
      const auto tiled = drawn(t, 64, [&](RenderQueue& q) { c.add(q, t); });
      const Difference d = compare(whole, tiled);
      EXPECT_EQ(d.pixels, 0) << "largest difference " << d.largest;
    }
  }
}

TEST_F(TextureTilesTest, TrianglesAcrossTheTilesEdgesShowNoSeam) {
  writeImage("smooth.png", smooth(300, 200));
  Texture* t = TextureCache::get().load("smooth.png");
  const DrawCase cases[] = {
      {"turned", [](RenderQueue& q, Texture* t) { addSprite(q, t, {500, 380}, {300, 200}, 30); }},
      {"a fan", [](RenderQueue& q, Texture* t) { addFan(q, t, {500, 380}, 200); }},
      {"scaled up", [](RenderQueue& q, Texture* t) { addSprite(q, t, {500, 380}, {750, 500}, 0); }},
      {"scaled up, mirrored", [](RenderQueue& q, Texture* t) { addSprite(q, t, {500, 380}, {250.5f, 170.5f}, 0, true); }},
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto whole = drawn(t, 0, [&](RenderQueue& q) { c.add(q, t); });
    ASSERT_GT(shown(whole), 5000);
    const auto tiled = drawn(t, 64, [&](RenderQueue& q) { c.add(q, t); });
    const Difference d = compare(whole, tiled);
    EXPECT_EQ(d.pixels, 0) << "largest difference " << d.largest;
  }
}

TEST_F(TextureTilesTest, ATriangleReadingMoreThanCanBeGatheredIsClippedAlongTheTilesEdgesWithoutASeam) {
  // 2100 texels across drawn 250 pixels wide (not split): each triangle reads more than one
  // gathered texture holds, so it is drawn in pieces, one on each tile, which may take a texel's
  // neighbour.
  writeImage("wide.png", smooth(2100, 100));
  Texture* t = TextureCache::get().load("wide.png");
  auto add = [&](RenderQueue& q) { addSprite(q, t, {400, 300}, {250, 30}, 0); };
  const auto whole = drawn(t, 0, add);
  ASSERT_GT(shown(whole), 5000 / 2);
  const Difference d = compare(whole, drawn(t, 128, add));
  // Each piece interpolates its texels afresh: a pixel may take a texel up to a pixel's worth
  // (8.4 texels) away, where this image changes by at most about 2.5 a texel; a seam (a tile's
  // edge drawn from the wrong pixels, or left out) would differ by far more.
  EXPECT_LE(d.largest, 32) << d.pixels << " pixels differ";
}

namespace {

class TileFramesTest : public TextureTilesTest {
 protected:
  static size_t budget() { return TextureCache::uploadBytesPerFrame(); }
  // An image of `tiles` x 2 tiles of the default size.
  void writeTiled(const std::string& name, int columns) { writeImage(name, patterned(512 * columns, 1000)); }

  // Frames until nothing is left to upload or to free; each frame's upload work (a tile's creation
  // counting as much as its copy) and frees checked against their budgets. Returns the frames that
  // uploaded.
  int stepUntilSettled() {
    int uploading = 0;
    for (int i = 0; i < 2000; ++i) {
      TextureCache& cache = TextureCache::get();
      if (cache.preparing() == 0 && cache.uploadsInParts() == 0 && Renderer::backend()->releasedBytes() == 0 &&
          cache.waitingToBeFreed() == 0)
        break;
      const UploadTally before = texturesUploadedOnThisThread();
      const size_t pending = Renderer::backend()->releasedBytes();
      waitThenStep();
      const UploadTally after = texturesUploadedOnThisThread();
      const uint64_t created = after.createdBytes - before.createdBytes, copied = after.bytes - before.bytes;
      uploading += created + copied > 0;
      EXPECT_LE(created + copied, budget()) << "frame " << i;
      const size_t now = Renderer::backend()->releasedBytes();
      if (now < pending) {
        EXPECT_LE(pending - now, TextureCache::releaseBytesPerFrame()) << "frame " << i;
      }
    }
    return uploading;
  }
};

}  // namespace

TEST_F(TileFramesTest, ALargeImageGoesOverFramesATileAtATimeAndDrawsAsTheWholeOne) {
  writeTiled("big.png", 3);  // 6 tiles of about a MB each
  writeImage("small.png", patterned(200, 100));
  Texture* big = TextureCache::get().load("big.png");
  auto add = [&](RenderQueue& q) { addSprite(q, big, {512, 384}, {768, 500}, 12); };
  const auto whole = drawn(big, 0, add);
  TextureCache::get().clear();
  Renderer::backend()->setTileSide(Renderer::kDefaultTileSide);

  TextureCache::get().prepare({"big.png", "small.png"});
  const int frames = stepUntilSettled();
  // Each tile created and copied: twice its pixels' bytes of work, within a budget a frame.
  const size_t work = 2 * size_t(512 * 3) * 1000 * 4;
  EXPECT_GE(frames, int((work + budget() - 1) / budget())) << "within the budget a frame";
  big = TextureCache::get().load("big.png");
  EXPECT_FALSE(big->holdsPixels()) << "complete, only the backend keeps it";
  const UploadTally before = texturesUploadedOnThisThread();
  RenderQueue q;
  add(q);
  Renderer::backend()->beginFrame({0, 0, 0, 255});
  Renderer::backend()->submit(q, Size(1024, 768));
  EXPECT_EQ(texturesUploadedOnThisThread().count, before.count) << "the frames had finished it";
  std::vector<uint8_t> px(1024 * 768 * 4);
  ASSERT_TRUE(Renderer::backend()->readPixels(nullptr, 0, 0, 1024, 768, px.data()));
  const Difference d = compare(whole, px);
  EXPECT_EQ(d.pixels, 0) << "largest difference " << d.largest;

  // Released: its tiles freed over the frames after, within the budget of frees.
  Director::get().purgeCachedData();
  big = nullptr;
  stepUntilSettled();
  EXPECT_EQ(Renderer::backend()->releasedBytes(), 0u);
  EXPECT_FALSE(TextureCache::get().isCached("big.png"));
}

TEST_F(TileFramesTest, ADrawDuringTheUploadFinishesItAndAPurgeOrClearLeavesNothing) {
  writeTiled("big.png", 3);
  // Drawn mid-upload: the tiles left made at once, none made again.
  TextureCache::get().prepare({"big.png"});
  for (int i = 0; i < 2000 && TextureCache::get().uploadsInParts() == 0; ++i) waitThenStep();
  ASSERT_EQ(TextureCache::get().uploadsInParts(), 1u);
  const UploadTally begun = texturesUploadedOnThisThread();
  ASSERT_GT(begun.count, 0u);
  Texture* big = TextureCache::get().load("big.png");
  EXPECT_EQ(TextureCache::get().uploadsInParts(), 0u);
  EXPECT_LT(texturesUploadedOnThisThread().count - begun.count, 6u) << "only the tiles left";
  EXPECT_FALSE(big->holdsPixels());

  // Purged mid-upload: not uploaded further, its tiles freed over the frames.
  TextureCache::get().clear();
  TextureCache::get().prepare({"big.png"});
  for (int i = 0; i < 2000 && TextureCache::get().uploadsInParts() == 0; ++i) waitThenStep();
  Director::get().purgeCachedData();
  const UploadTally purged = texturesUploadedOnThisThread();
  stepUntilSettled();
  EXPECT_EQ(texturesUploadedOnThisThread().count, purged.count) << "a released texture is not uploaded further";
  EXPECT_EQ(TextureCache::get().uploadsInParts(), 0u);
  EXPECT_EQ(Renderer::backend()->releasedBytes(), 0u);

  // Cleared mid-upload: everything freed at once, the frames after idle.
  TextureCache::get().prepare({"big.png"});
  for (int i = 0; i < 2000 && TextureCache::get().uploadsInParts() == 0; ++i) waitThenStep();
  runtime_.step();
  TextureCache::get().clear();
  EXPECT_EQ(Renderer::backend()->releasedBytes(), 0u);
  EXPECT_EQ(TextureCache::get().uploadsInParts(), 0u);
  const UploadTally cleared = texturesUploadedOnThisThread();
  for (int i = 0; i < 5; ++i) runtime_.step();
  EXPECT_EQ(texturesUploadedOnThisThread().count, cleared.count);
}

TEST_F(TileFramesTest, AStepSlowerThanItsBytesEndsTheFramesUploadsAndFrees) {
  // 16 tiles of about 260 KB: by their bytes several are made, and freed, in a frame.
  Renderer* backend = Renderer::backend();
  backend->setTileSide(256);
  writeImage("big.png", patterned(1024, 1000));
  const auto uploadThenFree = [&] {
    TextureCache::get().prepare({"big.png"});
    const int uploading = stepUntilSettled();
    Director::get().purgeCachedData();
    int freeing = 0;
    for (int i = 0; i < 2000 && (backend->releasedBytes() > 0 || TextureCache::get().waitingToBeFreed() > 0); ++i) {
      const size_t before = backend->releasedBytes();
      runtime_.step();
      freeing += backend->releasedBytes() < before;
    }
    EXPECT_EQ(backend->releasedBytes(), 0u);
    TextureCache::get().clear();
    return std::pair{uploading, freeing};
  };

  backend->setWorkBytesPerMs(0);
  const auto [byBytes, freedByBytes] = uploadThenFree();
  EXPECT_GE(byBytes, 1);
  EXPECT_LE(byBytes, 16 / 4);
  EXPECT_GE(freedByBytes, 1);
  EXPECT_LE(freedByBytes, 16 / 4);

  // Every step as slow as a whole frame's budget (fresh memory cleared page by page, say): a
  // tile a frame, made or freed.
  backend->setWorkBytesPerMs(size_t(1) << 40);
  const auto [slowly, freedSlowly] = uploadThenFree();
  EXPECT_EQ(slowly, 16);
  EXPECT_EQ(freedSlowly, 16);
}

TEST_F(TileFramesTest, ANewTileTakesAReleasedTileOfItsSizeAndShowsOnlyItsOwnPixels) {
  writeImage("first.png", patterned(1024, 1000));
  writeImage("second.png", smooth(1024, 1000));
  Texture* second = TextureCache::get().load("second.png");
  auto add = [&](RenderQueue& q) { addSprite(q, second, {512, 384}, {1024, 1000}, 0); };
  const auto whole = drawn(second, 0, add);
  TextureCache::get().clear();

  // The first image's 4 tiles let go and waiting to be freed, the second's take them.
  Renderer* backend = Renderer::backend();
  backend->setTileSide(Renderer::kDefaultTileSide);
  Texture* first = TextureCache::get().load("first.png");
  RenderQueue firstQueue;
  addSprite(firstQueue, first, {512, 384}, {1024, 1000}, 0);
  backend->beginFrame({0, 0, 0, 255});
  backend->submit(firstQueue, Size(1024, 768));
  Director::get().purgeCachedData();
  runtime_.step();
  ASSERT_FALSE(TextureCache::get().isCached("first.png"));
  ASSERT_GE(backend->releasedBytes(), 1024u * 1000 * 4) << "all four tiles wait to be freed";
  const UploadTally before = texturesUploadedOnThisThread();
  second = TextureCache::get().load("second.png");
  RenderQueue q;
  add(q);
  backend->beginFrame({0, 0, 0, 255});
  backend->submit(q, Size(1024, 768));
  const UploadTally after = texturesUploadedOnThisThread();
  EXPECT_EQ(after.reused - before.reused, 4u);
  EXPECT_EQ(after.count - before.count, 0u) << "none created";
  EXPECT_EQ(backend->releasedBytes(), 0u);
  std::vector<uint8_t> px(1024 * 768 * 4);
  ASSERT_TRUE(backend->readPixels(nullptr, 0, 0, 1024, 768, px.data()));
  const Difference d = compare(whole, px);
  EXPECT_EQ(d.pixels, 0) << "largest difference " << d.largest;
}
