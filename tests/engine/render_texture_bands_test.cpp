// Prepared images larger than a frame's upload budget go to the backend over several frames: the
// texture is created in one step and its rows are copied in bands, and it is drawn only once
// complete. The result must be the pixels a whole upload gives, whatever interrupts it.
#include <chrono>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/director.h"
#include "engine/render/sprite.h"
#include "render_fixture.h"

using namespace eng;
using eng::testing::patterned;

namespace {


struct Work {
  uint64_t created, copied;
};

Work workSince(const UploadTally& before) {
  const UploadTally now = texturesUploadedOnThisThread();
  return {now.createdBytes - before.createdBytes, now.bytes - before.bytes};
}

class TextureBandsTest : public eng::testing::RenderFixture {
 protected:
  // Images stored whole, in bands of rows (the backend's tiles of large images have tests of
  // their own).
  void SetUp() override {
    RenderFixture::SetUp();
    storeWhole();
  }
  static void storeWhole() { Renderer::backend()->setTileSide(0); }

  static size_t budget() { return TextureCache::uploadBytesPerFrame(); }

  // An image of about `budgets` frame budgets of pixels, 1024 pixels wide.
  void writeLarge(const std::string& name, double budgets, int margin = 0) {
    const int h = int(budgets * double(budget()) / (1024 * 4)) + 2 * margin;
    writeImage(name, patterned(1024 + 2 * margin, h, margin));
  }

  // The whole 1024 x 768 frame with the image drawn at half size from the top-left corner (all
  // of its rows sampled).
  std::vector<uint8_t> drawFrame(const std::string& file) {
    auto scene = Scene::create();
    Sprite* s = scene->addChild(Sprite::create(file));
    s->setAnchorPoint({0, 1});
    s->setPosition({0, 768});
    s->setScale(0.5f);
    Director::get().runWithScene(std::move(scene));
    RenderQueue q;
    Director::get().render(q);
    Renderer* r = Renderer::backend();
    r->beginFrame({0, 0, 0, 255});
    r->submit(q, Size(1024, 768));
    std::vector<uint8_t> px(1024 * 768 * 4);
    EXPECT_TRUE(r->readPixels(nullptr, 0, 0, 1024, 768, px.data()));
    Director::get().reset();
    return px;
  }

  // What a whole upload draws: the image loaded (decoded and uploaded in one go) in a fresh cache.
  std::vector<uint8_t> drawnWhole(const std::string& file) {
    TextureCache::get().clear();
    Texture* t = TextureCache::get().load(file);
    EXPECT_FALSE(t->holdsPixels()) << file << " went to the backend whole";
    auto px = drawFrame(file);
    TextureCache::get().clear();
    return px;
  }

  // Prepares the images and steps frames until the workers have handed every one over and the
  // first upload in parts has begun.
  void prepareUntilUploading(const std::vector<std::string>& files) {
    TextureCache::get().prepare(files);
    for (int i = 0; i < 2000 && TextureCache::get().uploadsInParts() == 0; ++i) waitThenStep();
    ASSERT_GT(TextureCache::get().uploadsInParts(), 0u);
  }

  // Frames until nothing is left to upload; each frame's work is checked against the budget.
  // Returns the frames that did upload work.
  int stepUntilUploaded() {
    int working = 0;
    for (int i = 0; i < 2000 && (TextureCache::get().preparing() > 0 || TextureCache::get().uploadsInParts() > 0); ++i) {
      const UploadTally before = texturesUploadedOnThisThread();
      waitThenStep();
      const Work w = workSince(before);
      if (w.created + w.copied > 0) ++working;
      // Within the budget, except a frame that does nothing but create one larger texture.
      if (w.created > budget()) {
        EXPECT_EQ(w.copied, 0u) << "frame " << i << " created " << w.created << " bytes";
      } else {
        EXPECT_LE(w.created + w.copied, budget()) << "frame " << i;
      }
    }
    EXPECT_EQ(TextureCache::get().preparing(), 0u);
    EXPECT_EQ(TextureCache::get().uploadsInParts(), 0u);
    return working;
  }

  // A frame, after a while for the workers when nothing is uploading (frames are much quicker here
  // than in play, where decoding a large image takes a few frames).
  void waitThenStep() {
    if (TextureCache::get().uploadsInParts() == 0 && TextureCache::get().preparing() > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    runtime_.step();
  }

  static bool showsSomething(const std::vector<uint8_t>& px) {
    for (size_t i = 0; i < px.size(); i += 4)
      if (px[i] != 0 || px[i + 1] != 0 || px[i + 2] != 0) return true;
    return false;
  }
};

}  // namespace

TEST_F(TextureBandsTest, LargeImagesGoOverSeveralFramesWithinTheBudgetAndDrawAsAWholeUpload) {
  struct Case {
    const char* file;
    double budgets;
    int margin;
  };
  const Case cases[] = {
      {"plain.png", 2.6, 0},   // created in a frame of its own, then copied in bands
      {"trimmed.png", 3.3, 128},  // uploaded from its trimmed part
      {"small.png", 0.2, 0},   // fits a frame with room to spare
      {"half.png", 0.7, 0},    // created and partly copied in one frame
  };
  std::vector<std::string> files;
  for (const Case& c : cases) {
    writeLarge(c.file, c.budgets, c.margin);
    files.push_back(c.file);
  }
  std::vector<std::vector<uint8_t>> whole;
  for (const Case& c : cases) {
    whole.push_back(drawnWhole(c.file));
    ASSERT_TRUE(showsSomething(whole.back())) << c.file;
  }

  TextureCache::get().prepare(files);
  const int frames = stepUntilUploaded();
  double budgets = 0;
  for (const Case& c : cases) budgets += c.budgets;
  EXPECT_GE(frames, int(budgets) + 1) << "the copies alone take that many frames";
  for (size_t i = 0; i < files.size(); ++i) {
    Texture* t = TextureCache::get().load(files[i]);
    EXPECT_FALSE(t->holdsPixels()) << files[i] << ": complete, so only the backend keeps it";
    const UploadTally before = texturesUploadedOnThisThread();
    EXPECT_EQ(drawFrame(files[i]), whole[i]) << files[i];
    EXPECT_EQ(workSince(before).copied, 0u) << files[i] << ": the frames had finished it";
  }
  EXPECT_TRUE(TextureCache::get().load("trimmed.png")->trimmed());
}

TEST_F(TextureBandsTest, ADrawOrALoadOfAnImageStillUploadingCompletesItAtOnce) {
  for (const bool byDraw : {true, false}) {
    SCOPED_TRACE(byDraw ? "drawn" : "loaded");
    writeLarge("big.png", 3.5);
    const auto whole = drawnWhole("big.png");
    prepareUntilUploading({"big.png"});
    runtime_.step();  // a band or two copied, most rows still to come
    ASSERT_EQ(TextureCache::get().uploadsInParts(), 1u);
    const UploadTally before = texturesUploadedOnThisThread();
    if (byDraw) {
      EXPECT_EQ(drawFrame("big.png"), whole);
    } else {
      EXPECT_FALSE(TextureCache::get().load("big.png")->holdsPixels());
      EXPECT_EQ(TextureCache::get().uploadsInParts(), 0u);
      EXPECT_EQ(drawFrame("big.png"), whole);
    }
    const Work w = workSince(before);
    EXPECT_EQ(w.created, 0u) << "the texture begun is finished, not made again";
    EXPECT_GT(w.copied, 0u);
    EXPECT_LT(w.copied, TextureCache::get().load("big.png")->storedBytes()) << "only the rows left";
    EXPECT_EQ(TextureCache::get().uploadsInParts(), 0u);
    const UploadTally after = texturesUploadedOnThisThread();
    for (int i = 0; i < 5; ++i) runtime_.step();
    EXPECT_EQ(workSince(after).copied, 0u) << "nothing left for the frames";
    TextureCache::get().clear();
  }
}

TEST_F(TextureBandsTest, APurgeClearOrNewBackendDuringAnUploadLeavesNothingBehind) {
  writeLarge("big.png", 3.5);
  const auto whole = drawnWhole("big.png");

  // Purged: out of the cache at once, freed over the next frames, its upload not carried on.
  prepareUntilUploading({"big.png"});
  Director::get().purgeCachedData();
  EXPECT_FALSE(TextureCache::get().isCached("big.png"));
  EXPECT_EQ(TextureCache::get().uploadsInParts(), 1u) << "waiting to be freed";
  const UploadTally purged = texturesUploadedOnThisThread();
  for (int i = 0; i < 20; ++i) runtime_.step();
  EXPECT_EQ(TextureCache::get().uploadsInParts(), 0u) << "freed";
  EXPECT_EQ(workSince(purged).copied, 0u) << "a released texture is not uploaded further";

  // Purged and loaded again before it was freed: taken back and completed, not decoded again.
  prepareUntilUploading({"big.png"});
  Director::get().purgeCachedData();
  const uint64_t decoded = imagesDecodedOnThisThread();
  const UploadTally revived = texturesUploadedOnThisThread();
  EXPECT_FALSE(TextureCache::get().load("big.png")->holdsPixels());
  EXPECT_EQ(imagesDecodedOnThisThread(), decoded);
  EXPECT_EQ(workSince(revived).created, 0u) << "the texture begun is finished";
  EXPECT_EQ(TextureCache::get().uploadsInParts(), 0u);
  EXPECT_EQ(drawFrame("big.png"), whole);

  // Cleared mid-upload: gone at once, and the frames after have nothing to do.
  TextureCache::get().clear();
  prepareUntilUploading({"big.png"});
  TextureCache::get().clear();
  EXPECT_EQ(TextureCache::get().uploadsInParts(), 0u);
  EXPECT_EQ(TextureCache::get().size(), 0u);
  const UploadTally cleared = texturesUploadedOnThisThread();
  for (int i = 0; i < 5; ++i) runtime_.step();
  EXPECT_EQ(workSince(cleared).created + workSince(cleared).copied, 0u);

  // A new backend mid-upload: the rows copied on the old one go with it, the frames start again
  // on the new one, and the image draws as a whole upload.
  prepareUntilUploading({"big.png"});
  runtime_.step();
  Renderer::setBackend(platform::createSoftwareRenderer(1024, 768));
  storeWhole();
  stepUntilUploaded();
  EXPECT_EQ(drawFrame("big.png"), whole);
}

TEST_F(TextureBandsTest, AFrameCreatingATextureLargerThanItsBudgetFreesNothingBesides) {
  const char* old[] = {"old1.png", "old2.png", "old3.png"};
  for (const char* n : old) {
    writeLarge(n, 0.3);
    TextureCache::get().load(n);
  }
  writeLarge("big.png", 2.5);
  TextureCache::get().prepare({"big.png"});
  for (int i = 0; i < 500 && TextureCache::get().waitingBytes() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_GT(TextureCache::get().waitingBytes(), 0u) << "decoded, waiting for a frame";
  Director::get().purgeCachedData();  // the old ones wait to be freed
  const uint64_t released = TextureCache::get().frameWork().released;

  const UploadTally before = texturesUploadedOnThisThread();
  runtime_.step();
  EXPECT_GT(workSince(before).created, budget()) << "the large texture was created";
  EXPECT_EQ(TextureCache::get().frameWork().released, released) << "and nothing was freed besides";
  for (int i = 0; i < 10; ++i) runtime_.step();
  EXPECT_EQ(TextureCache::get().frameWork().released - released, std::size(old)) << "the next frames free them";
}
