/*
 * Tests the particle plist loader from file to drawn frame: how loosely typed values become a
 * ParticleConfig, where the texture comes from, and what a system does when its image or its whole
 * file is unusable. The fixture puts one small PNG in a scratch asset folder and gathers warnings
 * and errors from the log, so a test can build a plist from text, load it and check both the
 * result and what was said. The same PNG, compressed and base64 encoded by the helpers, serves as
 * the embedded image. The last test calls the decoding functions directly.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/headless.h"
#include "engine/core/log.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_texture.h"
#include "engine/render/render_queue.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "media_test_files.h"

using namespace eng;

namespace {

// A 2 x 3 image whose top row is red and the rest blue, as PNG bytes.
std::vector<uint8_t> pngBytes(const media_test::ScratchAssets& assets) {
  // Width and height differ so that swapped dimensions show, and the rows differ so that a
  // vertical flip shows.
  Image img;
  img.width = 2;
  img.height = 3;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 2; ++x) img.rgba.insert(img.rgba.end(), {uint8_t(y == 0 ? 255 : 0), 0, uint8_t(y ? 255 : 0), 255});
  const std::string path = (assets.dir() / "scratch.png").string();
  EXPECT_TRUE(writePng(img, path));
  auto bytes = Files::read(path);
  return bytes ? *bytes : std::vector<uint8_t>{};
}

// windowBits chooses the wrapper as well as the window: 15 writes a zlib header, 15 + 16 = 31 a
// gzip one.
std::vector<uint8_t> compress(const std::vector<uint8_t>& in, int windowBits) {
  z_stream s{};
  deflateInit2(&s, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  // The output is sized by deflateBound and the input handed over whole, so one deflate call with
  // Z_FINISH can complete the stream without a loop.
  std::vector<uint8_t> out(deflateBound(&s, in.size()) + 32);
  s.next_in = const_cast<uint8_t*>(in.data());
  s.avail_in = static_cast<uInt>(in.size());
  s.next_out = out.data();
  s.avail_out = static_cast<uInt>(out.size());
  deflate(&s, Z_FINISH);
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}

// Takes three bytes at a time. Bytes past the end count as zero and their digits become '=': the
// single byte 77 gives "TQ==".
std::string base64(const std::vector<uint8_t>& b) {
  static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < b.size(); i += 3) {
    const uint32_t n = (b[i] << 16) | (i + 1 < b.size() ? b[i + 1] << 8 : 0) | (i + 2 < b.size() ? b[i + 2] : 0);
    out += a[(n >> 18) & 63];
    out += a[(n >> 12) & 63];
    out += i + 1 < b.size() ? a[(n >> 6) & 63] : '=';
    out += i + 2 < b.size() ? a[n & 63] : '=';
    // i goes up in threes, so this holds for the 19th group of each 57 bytes: a break after every
    // 76 digits, which the decoder has to skip.
    if (i % 57 == 54) out += "\n\t";  // editors wrap the text
  }
  return out;
}

std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n" + body + "</dict></plist>\n";
}
// The value brings its own element tags, so a test can choose the type, or the wrong type, for any
// key.
std::string entry(const std::string& key, const std::string& value) { return "<key>" + key + "</key>" + value + "\n"; }

class ParticleLoader : public ::testing::Test {
 protected:
  void SetUp() override {
    TextureCache::get().clear();
    // The sink captures this fixture, so TearDown must put the previous one back before the
    // fixture goes away. Lines below Warning are not kept, so an empty list means no complaint
    // rather than no output.
    previous = setLogSink([this](LogLevel l, const std::string& t) {
      if (l >= LogLevel::Warning) errors.push_back(t);
    });
    png = pngBytes(assets);
    assets.write("fx/spark.png", png);
  }
  void TearDown() override {
    setLogSink(previous);
    TextureCache::get().clear();
  }
  // Both texts must occur in the same line, which ties a reason to the file it is about.
  bool logged(const std::string& a, const std::string& b = "") const {
    for (const auto& e : errors)
      if (e.find(a) != std::string::npos && e.find(b) != std::string::npos) return true;
    return false;
  }

  HeadlessRuntime rt;
  media_test::ScratchAssets assets{"particles"};
  std::vector<uint8_t> png;
  std::vector<std::string> errors;
  LogSink previous;
};

}  // namespace

TEST_F(ParticleLoader, SloppyNumbersReadAsEditorsMeanThem) {
  assets.write("fx/sloppy.plist",
               plist(entry("maxParticles", "<string>40</string>") + entry("duration", "<string>-1</string>") +
                     entry("particleLifespan", "<integer>2.5</integer>") +  // a fraction in an integer
                     entry("particleLifespanVariance", "<integer></integer>") +  // empty = 0
                     entry("angle", "<real>90</real>") + entry("emitterType", "<integer/>") +
                     entry("gravityy", "<string> -12.5 </string>") + entry("rotationIsDir", "<true/>") +
                     entry("yCoordFlipped", "<integer>1</integer>") +
                     entry("startColorRed", "<real>0.25</real>") +
                     entry("blendFuncSource", "<integer>1</integer>") +
                     entry("blendFuncDestination", "<string>771</string>") +
                     entry("maxRadius", "<real>30</real>") + entry("minRadius", "<real>5</real>") +
                     entry("configName", "<string>ignored</string>") +  // unknown keys are skipped
                     entry("someArray", "<array><integer>3</integer></array>") +
                     entry("textureFileName", "<string>spark.png</string>")));
  ParticleConfig c;
  ASSERT_TRUE(ParticleSystem::loadConfig("fx/sloppy.plist", c));
  EXPECT_EQ(c.maxParticles, 40);
  EXPECT_EQ(c.duration, -1);
  // The fraction survives although the element is an integer; cutting it to 2 would also change
  // the emission rate checked below.
  EXPECT_FLOAT_EQ(c.life, 2.5f);
  EXPECT_EQ(c.lifeVar, 0);
  EXPECT_EQ(c.angle, 90);
  EXPECT_EQ(c.emitterType, 0);
  EXPECT_FLOAT_EQ(c.gravity.y, -12.5f);
  EXPECT_TRUE(c.rotationIsDir);
  EXPECT_TRUE(c.yCoordFlipped);
  EXPECT_FLOAT_EQ(c.startColor.r, 0.25f);
  EXPECT_EQ(c.startColor.g, 0);  // keys left out read 0
  EXPECT_EQ(c.blend, BlendFunc::premultiplied());
  // The larger radius is where particles start and the smaller where they end.
  EXPECT_EQ(c.startRadius, 30);
  EXPECT_EQ(c.endRadius, 5);
  EXPECT_EQ(c.textureFile, "spark.png");
  EXPECT_TRUE(errors.empty());
  // No emissionRate in the file: maxParticles / life.
  auto ps = ParticleSystem::create("fx/sloppy.plist");
  // 40 particles / 2.5 of life = 16.
  EXPECT_FLOAT_EQ(ps->emissionRate(), 16.0f);
  ASSERT_NE(ps->texture(), nullptr);
  EXPECT_EQ(ps->texture()->name(), "fx/spark.png");  // beside the plist, not at the asset root
}

TEST_F(ParticleLoader, EmbeddedImageIsUsedWhenTheNamedOneIsMissing) {
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
    bool flipped;
  };
  // The loader is not told which form it gets: gzip, zlib and bare PNG bytes have to be told apart
  // by their content.
  const std::vector<Case> cases = {
      {"gzip", compress(png, 15 + 16), false},
      {"zlib", compress(png, 15), false},
      {"plain", png, false},
      {"gzip flipped", compress(png, 15 + 16), true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh name for each case, because systems made from the same file can share its parse and
    // image, and a reused name could show the previous case's texture.
    const std::string file = "embedded" + std::to_string(n++) + ".plist";
    // The flag is not a plain zero or nonzero test: 1 turns the image over, while -1 leaves it
    // upright.
    assets.write(file, plist(entry("maxParticles", "<integer>5</integer>") +
                             entry("textureFileName", "<string>not_there.png</string>") +
                             entry("yCoordFlipped", c.flipped ? "<integer>1</integer>" : "<integer>-1</integer>") +
                             entry("textureImageData", "<string>" + base64(c.data) + "</string>")));
    auto ps = ParticleSystem::create(file);
    ASSERT_NE(ps->texture(), nullptr);
    ASSERT_TRUE(ps->texture()->valid());
    EXPECT_EQ(ps->texture()->width(), 2);
    EXPECT_EQ(ps->texture()->height(), 3);
    // The top row is red in the image; stored upside down it ends up at the bottom.
    const auto& px = ps->texture()->pixels();
    EXPECT_EQ(px[0], c.flipped ? 0 : 255);
    // Row 2 of a 2-wide image starts at texel 4, so byte 16 is the red value of the bottom left
    // texel.
    EXPECT_EQ(px[(2 * 2) * 4], c.flipped ? 255 : 0);
  }
  // No warning is expected for the missing named image when the embedded one can stand in. The
  // message is evaluated only on failure, when the list has a first element.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ParticleLoader, MissingImageOrBadEmbeddedDataLeavesAWorkingSystemThatDrawsNothing) {
  assets.write("noimage.plist", plist(entry("maxParticles", "<integer>5</integer>") +
                                      entry("duration", "<real>-1</real>") +
                                      entry("particleLifespan", "<real>1</real>") +
                                      entry("textureFileName", "<string>gone.png</string>")));
  assets.write("baddata.plist", plist(entry("maxParticles", "<integer>5</integer>") +
                                      entry("duration", "<real>-1</real>") +
                                      entry("particleLifespan", "<real>1</real>") +
                                      entry("textureImageData", "<string>H4sI!!not base64</string>")));
  struct Case {
    const char* file;
    const char* says;
  };
  // Each file is paired with a word its log line must hold: the image's name when that is missing,
  // the encoding when the data cannot be decoded.
  for (const Case& c : {Case{"noimage.plist", "gone.png"}, Case{"baddata.plist", "base64"}}) {
    const char* file = c.file;
    SCOPED_TRACE(file);
    errors.clear();
    auto scene = Scene::create();
    // The scene owns the system and the Director then takes the scene, so this pointer is for use
    // only until the reset below.
    auto* ps = scene->addChild(ParticleSystem::create(file));
    Director::get().runWithScene(std::move(scene));
    EXPECT_EQ(ps->texture(), nullptr);
    EXPECT_TRUE(logged(file, c.says));
    rt.advance(1);
    // Particles are still emitted and simulated without a texture; it is only the drawing that
    // adds no vertices.
    EXPECT_GT(ps->particleCount(), 0);
    RenderQueue q;
    Director::get().render(q);
    EXPECT_TRUE(q.vertices().empty());
    Director::get().reset();
  }
}

TEST_F(ParticleLoader, UnusableFileGivesAnEmptySystemAndAnErrorNamingIt) {
  assets.write("broken.plist", "<plist><dict><key>maxParticles</key><integer>5</integer>");
  assets.write("notplist.plist", "<html><body>hello</body></html>");
  std::vector<std::pair<std::string, bool>> reports;
  Files::setAssetObserver([&](const std::string& n, bool ok) { reports.push_back({n, ok}); });
  // Three ways to fail: XML that stops before its closing tags, markup that is not a plist, and a
  // file that was never written.
  for (const char* file : {"broken.plist", "notplist.plist", "nowhere.plist"}) {
    SCOPED_TRACE(file);
    errors.clear();
    reports.clear();
    ParticleConfig c;
    EXPECT_FALSE(ParticleSystem::loadConfig(file, c));
    auto scene = Scene::create();
    auto* ps = scene->addChild(ParticleSystem::create(file));
    Director::get().runWithScene(std::move(scene));
    EXPECT_FALSE(ps->isActive());
    rt.advance(1);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(logged(file));
    ASSERT_FALSE(reports.empty());
    // The last report is the one that counts. broken.plist does exist, yet the final word on it
    // must be failure, under the name the caller asked for.
    EXPECT_EQ(reports.back(), (std::pair<std::string, bool>{file, false}));
    Director::get().reset();
  }
  Files::setAssetObserver(nullptr);
}

TEST(ParticleTextureData, Base64AndInflate) {
  // The line break falls between two groups of four and is skipped; the one '=' shortens the last
  // group to two bytes.
  EXPECT_EQ(particles::decodeBase64("aGVs\nbG8="), (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
  // A character outside the alphabet gives no value at all, which a caller can tell from data that
  // decodes to nothing.
  EXPECT_FALSE(particles::decodeBase64("a*b").has_value());
  const std::vector<uint8_t> text(1000, 'x');
  EXPECT_EQ(particles::inflateIfCompressed(compress(text, 31)), text);
  EXPECT_EQ(particles::inflateIfCompressed(text), text);  // not compressed: kept
  auto cut = compress(text, 31);
  // Half the stream still opens with the gzip header, so it must fail as damaged rather than be
  // passed through as uncompressed data.
  cut.resize(cut.size() / 2);
  EXPECT_FALSE(particles::inflateIfCompressed(cut).has_value());
}
