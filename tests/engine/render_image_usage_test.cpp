// The image usage list: images recorded under a tag are written and read back, a list read at
// start has a tag's images decoded ahead (cached before the scene loads them, and the load then
// decodes nothing), and a missing or broken list is logged once by name and changes nothing.
#include <algorithm>

#include "common/fresh_name.h"
#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/particles/particle_system.h"
#include "engine/platform/headless_audio.h"
#include "engine/render/image_usage.h"
#include "media_test_files.h"
#include "render_fixture.h"

using namespace eng;

namespace {

class ImageUsageTest : public eng::testing::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    AudioEngine::forgetUsage();
    writeGrey("a.png", 4, 4);
    writeGrey("b.png", 8, 2);
    writeGrey("c.png", 2, 2);
  }

  void writeGrey(const std::string& name, int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(size_t(w) * size_t(h) * 4, 200);
    writeImage(name, img);
  }

  // The images decoded on this thread while `load` runs.
  template <class F>
  static uint64_t decodesDuring(F load) {
    const uint64_t before = imagesDecodedOnThisThread();
    load();
    return imagesDecodedOnThisThread() - before;
  }

  // Prepares the tag as a scene's build would and reports which of the images are then cached.
  std::vector<bool> cachedAfterPreparing(const std::string& tag) {
    TextureCache::get().prepareUsedUnder(tag);
    TextureCache::get().finishPreparing();
    std::vector<bool> cached;
    for (const char* f : {"a.png", "b.png", "c.png"}) cached.push_back(TextureCache::get().isCached(f));
    return cached;
  }
};

TEST_F(ImageUsageTest, AListWrittenFromRecordedUsageIsReadBackAndPreparesEachTagsImages) {
  TextureCache& cache = TextureCache::get();
  cache.setUsageTag("stop 2 1");
  cache.load("a.png");
  cache.load("b.png");
  cache.setUsageTag("screen Menu");
  cache.load("c.png");
  cache.setUsageTag("");
  ASSERT_TRUE(writeImageUsage((dir_ / kImageUsageFile).string()));

  cache.clear();
  ASSERT_TRUE(readImageUsage());
  // Nothing was loaded in this "process" yet: the list alone names the images.
  EXPECT_TRUE(cache.usedUnder("stop 2 1").empty());
  EXPECT_EQ(cachedAfterPreparing("stop 2 1"), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(decodesDuring([&] {
              EXPECT_EQ(cache.load("a.png")->width(), 4);
              EXPECT_EQ(cache.load("b.png")->width(), 8);
            }),
            0u);
  EXPECT_EQ(cachedAfterPreparing("screen Menu"), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(logLinesMentioning(kImageUsageFile), 0);
}

// Sounds played under a tag go in the same list and come back to the audio engine, never to the
// texture cache (which would try to decode them as images).
TEST_F(ImageUsageTest, SoundsPlayedUnderATagAreListedAndReadBackForTheAudioEngine) {
  const std::vector<uint8_t> wav = media_test::wavFile(0.5);
  for (const char* sound : {"Tap.mp3", "Music.OGG"}) writeBytes(sound, std::string(wav.begin(), wav.end()));
  TextureCache& cache = TextureCache::get();
  cache.setUsageTag("stop 2 1");
  cache.load("a.png");
  AudioEngine::play("Tap.mp3");
  AudioEngine::play("Music.OGG", true);
  AudioEngine::play("Tap.mp3");
  cache.setUsageTag("");
  ASSERT_TRUE(writeImageUsage((dir_ / kImageUsageFile).string()));
  const std::string text = Files::readText(kImageUsageFile).value_or("");
  EXPECT_NE(text.find("stop 2 1\tTap.mp3\n"), std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << text;  // header, a.png, two sounds

  cache.clear();
  AudioEngine::forgetUsage();
  AudioEngine::end();
  ASSERT_TRUE(readImageUsage());
  EXPECT_EQ(cachedAfterPreparing("stop 2 1"), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(logLinesMentioning("Tap.mp3"), 0);
  // Nothing was played in this "process": the list alone names the sounds.
  EXPECT_TRUE(AudioEngine::usedUnder("stop 2 1").empty());
  std::vector<std::vector<std::string>> asked;
  class Asked : public HeadlessAudioBackend {
   public:
    explicit Asked(std::vector<std::vector<std::string>>* out) : out_(out) {}
    void prepare(const std::vector<std::string>& files) override { out_->push_back(files); }
   private:
    std::vector<std::vector<std::string>>* out_;
  };
  AudioEngine::setBackend(std::make_unique<Asked>(&asked));
  AudioEngine::prepareUsedUnder("stop 2 1");
  AudioEngine::end();
  EXPECT_EQ(asked, (std::vector<std::vector<std::string>>{{"Tap.mp3", "Music.OGG"}}));
  AudioEngine::forgetUsage();
}

TEST_F(ImageUsageTest, TheListAddsToWhatThisProcessRecordedUnderTheSameTag) {
  writeBytes("usage.txt", "# playday image usage 1\nstop 1 1\tb.png\n");
  TextureCache& cache = TextureCache::get();
  cache.setUsageTag("stop 1 1");
  cache.load("a.png");
  cache.setUsageTag("");
  cache.purge();
  ASSERT_FALSE(cache.isCached("a.png"));
  ASSERT_TRUE(readImageUsage("usage.txt"));
  EXPECT_EQ(cachedAfterPreparing("stop 1 1"), (std::vector<bool>{true, true, false}));
}

TEST_F(ImageUsageTest, AMissingOrBrokenListIsLoggedOnceByNameAndExpectsNothing) {
  struct Case {
    const char* what;
    const char* content;  // nullptr: no file
  };
  const Case cases[] = {
      {"missing", nullptr},
      {"no header", "stop 1 1\ta.png\n"},
      {"another format's header", "# playday image usage 9\nstop 1 1\ta.png\n"},
      {"a line without a tab", "# playday image usage 1\nstop 1 1\ta.png\nstop 1 1 b.png\n"},
      {"an empty image name", "# playday image usage 1\nstop 1 1\t\n"},
      {"binary garbage", "# playday image usage 1\n\x01\x02\t\x7f\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = test_support::freshName("usage", ".txt");
    if (c.content) writeBytes(name, c.content);
    logs_.clear();
    EXPECT_FALSE(readImageUsage(name));
    EXPECT_FALSE(readImageUsage(name));
    EXPECT_EQ(logLinesMentioning(name), 1);
    // Not even the good line before a broken one is taken.
    EXPECT_EQ(cachedAfterPreparing("stop 1 1"), (std::vector<bool>{false, false, false}));
  }
}

TEST_F(ImageUsageTest, AParticleBurstsNamedImageIsRememberedUnderEachTagItBurstsIn) {
  writeBytes("fx.plist",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
             "<key>maxParticles</key><integer>10</integer>\n<key>particleLifespan</key><real>1</real>\n"
             "<key>emissionRate</key><real>10</real>\n<key>duration</key><real>-1</real>\n"
             "<key>textureFileName</key><string>a.png</string>\n</dict></plist>\n");
  TextureCache& cache = TextureCache::get();
  cache.setUsageTag("screen One");
  auto first = ParticleSystem::create("fx.plist");
  // The second scene bursts the same file while the first burst still shows its image: the
  // parse and the image are shared, and the image is still remembered under the second tag.
  cache.setUsageTag("stop 2 1");
  auto second = ParticleSystem::create("fx.plist");
  cache.setUsageTag("");
  EXPECT_EQ(first->texture(), second->texture());
  EXPECT_EQ(cache.usedUnder("screen One"), (std::vector<std::string>{"a.png"}));
  EXPECT_EQ(cache.usedUnder("stop 2 1"), (std::vector<std::string>{"a.png"}));
}

std::string base64(const std::vector<uint8_t>& bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const uint32_t n = (uint32_t(bytes[i]) << 16) | (i + 1 < bytes.size() ? uint32_t(bytes[i + 1]) << 8 : 0) |
                       (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
  }
  return out;
}

TEST_F(ImageUsageTest, ABurstWhoseImageWasLoadedAheadDecodesNothingUntilThePurge) {
  const auto png = Files::read("c.png");
  ASSERT_TRUE(png);
  writeBytes("embedded.plist",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
             "<key>maxParticles</key><integer>10</integer>\n<key>particleLifespan</key><real>1</real>\n"
             "<key>emissionRate</key><real>10</real>\n<key>duration</key><real>-1</real>\n"
             "<key>textureImageData</key><string>" +
                 base64(*png) + "</string>\n</dict></plist>\n");
  EXPECT_EQ(decodesDuring([] { ParticleSystem::loadAhead("embedded.plist"); }), 1u);
  // Bursts one after another, none showing when the next comes: the image stays with the parse.
  for (int i = 0; i < 2; ++i) {
    std::unique_ptr<ParticleSystem> burst;
    EXPECT_EQ(decodesDuring([&] { burst = ParticleSystem::create("embedded.plist"); }), 0u);
    ASSERT_NE(burst->texture(), nullptr);
    EXPECT_EQ(burst->texture()->width(), 2);
  }
  Director::get().purgeCachedData();
  for (int i = 0; i < 3; ++i) runtime_.step();  // the purged image is freed at the end of a frame
  EXPECT_EQ(decodesDuring([] { ParticleSystem::create("embedded.plist"); }), 1u) << "the purge let the image go";
}

}  // namespace
