// Images a purge drops are freed over the frames after it, a few at a time (freeing a large image
// costs a frame about what uploading it does), and a load of one not freed yet takes it back
// without decoding it again.
#include <memory>
#include <vector>

#include "render_fixture.h"

using namespace eng;

namespace {

class TextureReleaseTest : public eng::testing::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    for (const char* name : kNames) {
      Image img;
      img.width = img.height = 1024;  // 4 MB of pixels each
      img.rgba.assign(size_t(img.width) * img.height * 4, 90);
      writeImage(name, img);
    }
  }

  // Loads the images, lets nothing hold them and purges: they are out of the cache at once.
  std::vector<std::weak_ptr<Texture>> loadThenPurge() {
    std::vector<std::weak_ptr<Texture>> kept;
    TextureCache& cache = TextureCache::get();
    for (const char* name : kNames) kept.push_back(cache.share(cache.load(name)));
    cache.purge();
    for (const char* name : kNames) EXPECT_FALSE(cache.isCached(name));
    return kept;
  }

  static size_t alive(const std::vector<std::weak_ptr<Texture>>& kept) {
    size_t n = 0;
    for (const auto& w : kept) n += w.expired() ? 0 : 1;
    return n;
  }

  static constexpr const char* kNames[] = {"big1.png", "big2.png", "big3.png"};
};

TEST_F(TextureReleaseTest, APurgedImageIsFreedOverTheFramesAfterThePurge) {
  const auto kept = loadThenPurge();
  EXPECT_EQ(alive(kept), 3u) << "nothing is freed inside the purge's own step";
  runtime_.step();
  EXPECT_GT(alive(kept), 0u) << "one frame frees only a share";
  EXPECT_LT(alive(kept), 3u);
  for (int i = 0; i < 10; ++i) runtime_.step();
  EXPECT_EQ(alive(kept), 0u);
}

TEST_F(TextureReleaseTest, ALoadBeforeItIsFreedTakesTheImageBackWithoutDecoding) {
  const auto kept = loadThenPurge();
  const Texture* before = kept[2].lock().get();
  const uint64_t decoded = imagesDecodedOnThisThread();
  Texture* again = TextureCache::get().load(kNames[2]);
  EXPECT_EQ(again, before);
  EXPECT_EQ(imagesDecodedOnThisThread(), decoded);
  EXPECT_TRUE(TextureCache::get().isCached(kNames[2]));
  // Taken back, it stays: only the two others go.
  for (int i = 0; i < 10; ++i) runtime_.step();
  EXPECT_EQ(alive(kept), 1u);
  EXPECT_TRUE(TextureCache::get().isCached(kNames[2]));
}

}  // namespace
