// Texture memory and warm loads: a drawn image is kept once (by the backend), images prepared on
// the worker draw like loaded ones, images nothing holds stay cached only within a budget, and a
// frame animation holds its frames from the start.
#include <array>
#include <chrono>
#include <thread>

#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/render/sprite.h"
#include "render_fixture.h"

using namespace eng;

namespace {

class TextureMemoryTest : public eng::testing::RenderFixture {
 protected:
  void TearDown() override {
    TextureCache::get().setUnusedBudget(budget_);
    RenderFixture::TearDown();
  }

  // A 4 x 4 image: red left half, blue right half, with a clear top row.
  void writeTwoTone(const std::string& name) {
    Image img;
    img.width = img.height = 4;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        img.rgba.insert(img.rgba.end(), {uint8_t(x < 2 ? 255 : 0), 0, uint8_t(x < 2 ? 0 : 255), uint8_t(y ? 255 : 0)});
    writeImage(name, img);
  }

  // The sprite of `file` drawn at (8, 8) scaled 4 times: the frame's 16 x 16 top-left block.
  std::vector<uint8_t> drawn(const std::string& file) {
    auto scene = Scene::create();
    Sprite* s = scene->addChild(Sprite::create(file));
    s->setAnchorPoint({0, 1});
    s->setPosition({0, 768});
    s->setScale(4);
    Director::get().runWithScene(std::move(scene));
    runtime_.step();
    RenderQueue q;
    Director::get().render(q);
    Renderer* r = Renderer::backend();
    r->beginFrame({0, 0, 0, 255});
    r->submit(q, Size(1024, 768));
    std::vector<uint8_t> px(16 * 16 * 4);
    EXPECT_TRUE(r->readPixels(nullptr, 0, 0, 16, 16, px.data()));
    Director::get().reset();
    return px;
  }

  static std::array<int, 4> at(const std::vector<uint8_t>& px, int x, int y) {
    const uint8_t* p = &px[(size_t(y) * 16 + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }

  size_t budget_ = TextureCache::get().unusedBudget();
};

}  // namespace

TEST_F(TextureMemoryTest, ADrawnImageLetsItsPixelsGoAndStillDrawsOnAnyBackend) {
  writeTwoTone("two.png");
  const auto first = drawn("two.png");
  EXPECT_EQ(at(first, 2, 8), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(at(first, 13, 8), (std::array<int, 4>{0, 0, 255, 255}));
  EXPECT_EQ(at(first, 2, 1), (std::array<int, 4>{0, 0, 0, 255})) << "the clear top row shows the black frame";
  Texture* t = TextureCache::get().load("two.png");
  EXPECT_FALSE(t->holdsPixels()) << "the backend holds the only copy";
  EXPECT_EQ(TextureCache::get().heldBytes(), 0u);

  // A new backend uploads again: the pixels come back from the file.
  Renderer::setBackend(platform::createSoftwareRenderer(1024, 768));
  EXPECT_EQ(drawn("two.png"), first);
  ASSERT_EQ(t->pixels().size(), 4u * 4 * 4);
  EXPECT_EQ(t->pixels()[4 * 4 * 4 - 2], 255) << "bottom-right pixel is blue";
}

TEST_F(TextureMemoryTest, ImagesMadeByTheProgramKeepTheirPixelsAfterDrawing) {
  Texture* t = TextureCache::get().add("made", 2, 2, std::vector<uint8_t>(16, 200));
  Renderer::backend()->prepareTexture(t);
  EXPECT_TRUE(t->holdsPixels()) << "no file to read them again from";
  EXPECT_EQ(t->pixels()[0], 200);
}

TEST_F(TextureMemoryTest, PreparedImagesDrawTheSamePixelsAsLoadedOnes) {
  writeTwoTone("two.png");
  const auto loaded = drawn("two.png");
  TextureCache::get().clear();

  TextureCache::get().prepare({"two.png", "missing.png"});
  TextureCache::get().finishPreparing();
  EXPECT_EQ(TextureCache::get().preparing(), 0u);
  ASSERT_TRUE(TextureCache::get().isCached("two.png"));
  EXPECT_FALSE(TextureCache::get().isCached("missing.png")) << "a broken file is left to load()";
  EXPECT_EQ(TextureCache::get().heldBytes(), 0u) << "handed to the installed backend at once";
  EXPECT_EQ(drawn("two.png"), loaded);

  // The file that could not be prepared is still logged by name when loaded.
  EXPECT_FALSE(TextureCache::get().load("missing.png")->valid());
  EXPECT_EQ(logLinesMentioning("missing.png"), 1);
}

TEST_F(TextureMemoryTest, PreparingNothingNewOrOnDemandDecodesNothing) {
  writeTwoTone("two.png");
  TextureCache::get().setDecodeOnDemand(true);
  TextureCache::get().prepare({"two.png"});
  TextureCache::get().setDecodeOnDemand(false);
  EXPECT_EQ(TextureCache::get().preparing(), 0u);
  EXPECT_FALSE(TextureCache::get().isCached("two.png"));
  Texture* t = TextureCache::get().load("two.png");
  TextureCache::get().prepare({"two.png"});
  TextureCache::get().finishPreparing();
  EXPECT_EQ(TextureCache::get().load("two.png"), t) << "a cached image is not replaced";
}

TEST_F(TextureMemoryTest, ImagesNothingHoldsStayOnlyWithinTheBudgetLeastRecentFirst) {
  for (const char* n : {"a.png", "b.png", "c.png", "held.png"}) writeImage(n, 8, 8, {1, 2, 3, 255});
  TextureCache::get().setUnusedBudget(2 * 8 * 8 * 4);
  auto sprite = Sprite::create("held.png");
  TextureCache::get().load("a.png");
  TextureCache::get().load("b.png");
  TextureCache::get().load("c.png");
  TextureCache::get().load("a.png");  // a is now more recent than b
  runtime_.step();                    // the cache trims at the end of a frame
  EXPECT_TRUE(TextureCache::get().isCached("a.png"));
  EXPECT_FALSE(TextureCache::get().isCached("b.png"));
  EXPECT_TRUE(TextureCache::get().isCached("c.png"));
  EXPECT_TRUE(TextureCache::get().isCached("held.png")) << "a shown image is never trimmed";
  EXPECT_EQ(TextureCache::get().unusedBytes(), 2u * 8 * 8 * 4);
}

// Images prepared for the next scene count in the budget without being dropped by it: they push
// the older unused images out instead of coming on top of them.
TEST_F(TextureMemoryTest, PreparedImagesPushOlderUnusedOnesOutAndStayThemselves) {
  for (const char* n : {"old1.png", "old2.png", "next1.png", "next2.png", "next3.png"}) writeImage(n, 8, 8, {1, 2, 3, 255});
  constexpr size_t kImage = 8 * 8 * 4;
  TextureCache::get().setUnusedBudget(2 * kImage);
  TextureCache::get().load("old1.png");
  TextureCache::get().load("old2.png");
  runtime_.step();
  ASSERT_TRUE(TextureCache::get().isCached("old1.png"));
  ASSERT_TRUE(TextureCache::get().isCached("old2.png"));
  TextureCache::get().prepare({"next1.png", "next2.png", "next3.png"});
  TextureCache::get().finishPreparing();
  runtime_.step();
  EXPECT_FALSE(TextureCache::get().isCached("old1.png"));
  EXPECT_FALSE(TextureCache::get().isCached("old2.png"));
  for (const char* n : {"next1.png", "next2.png", "next3.png"})
    EXPECT_TRUE(TextureCache::get().isCached(n)) << n << " waits for its scene beyond the budget";
  EXPECT_EQ(TextureCache::get().unusedBytes(), 3 * kImage);
  // Once loaded and let go, they are unused images like any other.
  for (const char* n : {"next1.png", "next2.png", "next3.png"}) TextureCache::get().load(n);
  runtime_.step();
  EXPECT_EQ(TextureCache::get().unusedBytes(), 2 * kImage);
  EXPECT_FALSE(TextureCache::get().isCached("next1.png"));
}

TEST_F(TextureMemoryTest, UsageIsRememberedByTagInTheOrderFirstLoaded) {
  writeTwoTone("two.png");
  TextureCache::get().setUsageTag("scene 1");
  TextureCache::get().load("two.png");
  TextureCache::get().load("gone.png");
  TextureCache::get().load("two.png");
  TextureCache::get().setUsageTag("");
  TextureCache::get().load("untagged.png");
  EXPECT_EQ(TextureCache::get().usedUnder("scene 1"), (std::vector<std::string>{"two.png", "gone.png"}));
  EXPECT_TRUE(TextureCache::get().usedUnder("").empty());
  EXPECT_TRUE(TextureCache::get().usedUnder("scene 2").empty());
}

TEST_F(TextureMemoryTest, AFrameAnimationHoldsItsFramesFromTheStart) {
  writeImage("f1.png", 4, 4, {255, 0, 0, 255});
  writeImage("f2.png", 4, 4, {0, 255, 0, 255});
  auto sprite = Sprite::create("f1.png");
  auto anim = act::animate({{"f1.png", "f2.png"}, 0.1});
  EXPECT_TRUE(TextureCache::get().isCached("f2.png")) << "loaded before the animation shows it";
  Director::get().purgeCachedData();
  EXPECT_TRUE(TextureCache::get().isCached("f2.png")) << "held while the action exists";
  anim.reset();
  sprite.reset();
  Director::get().purgeCachedData();
  EXPECT_FALSE(TextureCache::get().isCached("f2.png"));
}

TEST_F(TextureMemoryTest, ALoadWhileTheImageIsBeingPreparedGetsTheOneTexture) {
  for (int i = 0; i < 12; ++i) writeTwoTone("img" + std::to_string(i) + ".png");
  std::vector<std::string> names;
  for (int i = 0; i < 12; ++i) names.push_back("img" + std::to_string(i) + ".png");
  TextureCache::get().prepare(names);
  std::vector<Texture*> loaded;
  for (const std::string& n : names) loaded.push_back(TextureCache::get().load(n));
  TextureCache::get().finishPreparing();
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(TextureCache::get().load(names[i]), loaded[i]) << names[i];
    ASSERT_TRUE(loaded[i]->valid()) << names[i];
    EXPECT_EQ(loaded[i]->width(), 4);
  }
  EXPECT_EQ(TextureCache::get().size(), names.size());
}

TEST_F(TextureMemoryTest, TheWorkersStayABoundedWayAheadOfTheUploads) {
  // Twice as many opaque images (kept whole: 2 MB of pixels each) as the workers may hold decoded.
  const size_t imageBytes = 1024 * 512 * 4;
  const int count = int(2 * TextureCache::maxWaitingBytes() / imageBytes);
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    names.push_back("big" + std::to_string(i) + ".png");
    writeImage(names.back(), 1024, 512, {uint8_t(i), 80, 160, 255});
  }
  const size_t bound = TextureCache::maxWaitingBytes() + 3 * imageBytes;  // one more per worker
  TextureCache::get().prepare(names);
  // No frame hands anything over: the workers stop at the bound (unbounded, they would have
  // decoded everything well within the wait).
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < until && TextureCache::get().waitingBytes() <= bound)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_LE(TextureCache::get().waitingBytes(), bound);
  EXPECT_GT(TextureCache::get().preparing(), 0u);

  // The frames hand them over and the workers go on.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (TextureCache::get().preparing() > 0 && std::chrono::steady_clock::now() < giveUp) {
    EXPECT_LE(TextureCache::get().waitingBytes(), bound);
    runtime_.step();
  }
  EXPECT_EQ(TextureCache::get().preparing(), 0u);
  for (const std::string& n : names) EXPECT_TRUE(TextureCache::get().isCached(n)) << n;
  // The last ones may still be uploading in parts: a few more frames finish them.
  for (int i = 0; i < 10 && TextureCache::get().uploadsInParts() > 0; ++i) runtime_.step();
  EXPECT_EQ(TextureCache::get().heldBytes(), 0u) << "each went to the backend";

  // Waited for at once: finishing hands them over as they come, so the workers never stall.
  TextureCache::get().clear();
  TextureCache::get().prepare(names);
  TextureCache::get().finishPreparing();
  EXPECT_EQ(TextureCache::get().preparing(), 0u);
  EXPECT_EQ(TextureCache::get().waitingBytes(), 0u);
  for (const std::string& n : names) EXPECT_TRUE(TextureCache::get().isCached(n)) << n;
}
