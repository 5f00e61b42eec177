// Broken asset files through every loader: a folder in place of the file, an empty file, a
// truncated one, garbage, and the hostile values editors never write. Each is logged by name and
// the game goes on.
#include <gtest/gtest.h>
#include <time.h>
#include <zlib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/fresh_name.h"
#include "engine/audio/audio.h"
#include "engine/audio/sound_file.h"
#include "engine/core/director.h"
#include "engine/core/headless.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_texture.h"
#include "engine/platform/headless_audio.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/skeleton/atlas.h"
#include "engine/skeleton/skeleton_json.h"
#include "media_test_files.h"

using namespace eng;
using media_test::ScratchAssets;

namespace {

// A small valid particle file that the helpers below edit as text. The pool test finds the
// emission rate by its literal "<real>100</real>", so no other value may be written that way
// before it.
const char* kPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>50</integer>
<key>duration</key><real>-1</real>
<key>particleLifespan</key><real>1</real>
<key>emissionRate</key><real>100</real>
<key>startParticleSize</key><real>8</real>
<key>startColorRed</key><real>1</real><key>startColorAlpha</key><real>1</real>
<key>finishColorAlpha</key><real>1</real>
<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>
</dict></plist>
)";

// Cuts a key and its value out of kPlist. A key that is not there, such as speed, leaves the text
// as it is.
std::string plistWithout(const std::string& key) {
  std::string text = kPlist;
  const size_t at = text.find("<key>" + key + "</key>");
  if (at != std::string::npos) {
    // The 11 is the length of "<key>" plus "</key>". For emissionRate, 12 + 11 = 23 characters
    // lead just past the key; the first "<" from there opens the value, and the next "</" closes
    // it.
    const size_t valueEnd = text.find("</", text.find("<", at + key.size() + 11) + 1);
    text.erase(at, text.find('>', valueEnd) + 1 - at);
  }
  return text;
}

std::string plistWith(const std::string& key, const std::string& value) {
  // The old entry goes first, so the file holds the key once and the result does not hang on how
  // duplicates are read.
  std::string text = plistWithout(key);
  text.insert(text.find("</dict>"), "<key>" + key + "</key><real>" + value + "</real>\n");
  return text;
}

// The region name box is what skeletonWith attaches and load() looks up, and SetUp writes the
// figure.png named as its page.
const char* kAtlas = "\nfigure.png\nsize: 64,64\nformat: RGBA8888\n"
                     "box\n  rotate: false\n  xy: 0, 0\n  size: 16, 16\n  orig: 16, 16\n  offset: 0, 0\n  index: -1\n";

// The first argument lands right after the box attachment in slot s1, so it must be empty or start
// with a comma. The second is the whole JSON value of the Idle animation.
std::string skeletonWith(const std::string& skins, const std::string& animations) {
  return R"({"skeleton": {"spine": "3.8.99"}, "bones": [{"name": "root"}, {"name": "b1", "parent": "root"}],
    "slots": [{"name": "s1", "bone": "b1", "attachment": "box"}, {"name": "s2", "bone": "b1"}],
    "skins": [{"name": "default", "attachments": {"s1": {"box": {"width": 16, "height": 16})" +
         skins + R"(}}}], "animations": {"Idle": )" + animations + "}}";
}
const std::string kSkeleton = skeletonWith("", R"({"bones": {"b1": {"rotate": [{"time": 0.5, "angle": 10}]}}})");

// A PNG's signature and header chunk claiming the given size (the pixels are not needed: such a
// file must be refused before anything is decoded).
std::string pngHeader(uint32_t w, uint32_t h) {
  // The explicit length here and for the header fields below makes the string independent of zero
  // bytes, which would otherwise end a literal early.
  std::string b("\x89PNG\r\n\x1a\n", 8);
  auto be32 = [&](uint32_t v) {
    // PNG stores numbers with the high byte first: 16383 is 0x3fff and comes out as 00 00 3f ff.
    for (int i = 3; i >= 0; --i) b.push_back(char(v >> (8 * i)));
  };
  // The IHDR body is 13 bytes: two 4-byte sides and the five single bytes for depth, colour type,
  // compression, filter and interlace.
  be32(13);
  b += "IHDR";
  be32(w);
  be32(h);
  b += std::string("\x08\x06\x00\x00\x00", 5);
  be32(0);  // crc
  // An empty IDAT chunk follows, so a reader that scans for the start of the pixel data finds it.
  be32(0);
  b += "IDAT";
  be32(0);
  return b;
}

std::string base64(const std::string& bytes) {
  static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  uint32_t acc = 0;
  int bits = 0;
  for (unsigned char c : bytes) {
    // Old bits shifted out at the top are already written: at most 4 wait from earlier bytes, so
    // 12 are needed at once.
    acc = (acc << 8) | c;
    bits += 8;
    while (bits >= 6) out.push_back(a[(acc >> (bits -= 6)) & 63]);
  }
  // Left-over bits are filled up with zeros on the right. The single byte "M", 01001101, gives T
  // from 010011 and Q from 01 plus four zeros, then padding makes it "TQ==".
  if (bits) out.push_back(a[(acc << (6 - bits)) & 63]);
  while (out.size() % 4) out.push_back('=');
  return out;
}

// The CPU time this thread has used: unlike the wall clock it does not grow while a busy machine
// runs other work, so a bound on it holds however loaded the machine is.
std::chrono::nanoseconds threadCpuTime() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// Gzip of `size` zero bytes, made a piece at a time.
std::string gzipOfZeros(size_t size) {
  z_stream s{};
  // In zlib 15 is the largest window, and adding 16 asks for a gzip wrapper in place of the zlib
  // one.
  deflateInit2(&s, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
  // The same megabyte of zeros is fed again and again, so memory holds just the compressed result,
  // never the full size.
  std::vector<uint8_t> zeros(1 << 20, 0), out(1 << 16);
  std::string gz;
  for (size_t left = size;;) {
    const size_t n = std::min(left, zeros.size());
    left -= n;
    s.next_in = zeros.data();
    s.avail_in = uInt(n);
    // The piece that brings `left` to zero is the one that finishes the stream; a size of 0 also
    // comes here once and yields a valid empty gzip.
    const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    int rc;
    // A completely filled output buffer may mean more is waiting, so deflate is called again until
    // it leaves room.
    do {
      s.next_out = out.data();
      s.avail_out = uInt(out.size());
      rc = deflate(&s, flush);
      gz.append(reinterpret_cast<char*>(out.data()), out.size() - s.avail_out);
    } while (s.avail_out == 0);
    if (flush == Z_FINISH && rc == Z_STREAM_END) break;
  }
  deflateEnd(&s);
  return gz;
}

std::vector<uint8_t> wavWithChunkSize(uint32_t size) {
  std::vector<uint8_t> b;
  // Copying 4 bytes by pointer keeps the zeros of the second entry, the RIFF size 16 in
  // low-byte-first order. The junk chunk starts at byte 12, its size field at 16 and its body at
  // 20.
  for (const char* tag : {"RIFF", "\x10\0\0\0", "WAVE", "junk"}) b.insert(b.end(), tag, tag + 4);
  media_test::put32(b, size);
  b.insert(b.end(), 16, 0);
  return b;
}

// Gives each test a scratch folder with good files, a headless audio backend and a list of the
// warnings logged. load() sends a file to its loader by extension, and linesNaming() then tells
// whether the refusal was reported.
class BadAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<HeadlessAudioBackend>();
    AudioEngine::setBackend(std::move(backend));
    previousSink = setLogSink([this](LogLevel l, const std::string& t) {
      if (l >= LogLevel::Warning) lines.push_back(t);
    });
    Image img;
    img.width = img.height = 4;
    img.rgba.assign(64, 255);
    writePng(img, (assets.dir() / "good.png").string());
    // Read back as bytes, so tests can cut the PNG short or write it under other names.
    goodPng = readBytes("good.png");
    assets.write("figure.png", goodPng);
    assets.write("good.atlas", std::string(kAtlas));
  }
  void TearDown() override {
    AudioEngine::end();
    setLogSink(previousSink);
    // The cache outlives the fixture, and the next test writes files with the same names; kept
    // textures would answer for them.
    TextureCache::get().clear();
  }
  std::string readBytes(const std::string& name) {
    auto b = Files::read(name);
    // A failed read and an empty file both come back as an empty string.
    return b ? std::string(b->begin(), b->end()) : std::string();
  }
  // Lines naming the file since the last call; none may repeat.
  int linesNaming(const std::string& file) {
    int n = 0;
    std::set<std::string> seen;
    for (const std::string& l : lines) {
      if (l.find(file) == std::string::npos) continue;
      ++n;
      EXPECT_TRUE(seen.insert(l).second) << "repeated: " << l;
    }
    // Empties the whole list, including lines about other files, so the next call counts from
    // here.
    lines.clear();
    return n;
  }
  std::string allLines() const {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
  }
  // Loads the file through the loader of its kind; false when the loader refused it.
  bool load(const std::string& file) {
    const std::string ext = std::filesystem::path(file).extension().string();
    if (ext == ".png") return TextureCache::get().load(file)->valid();
    if (ext == ".plist") {
      auto ps = ParticleSystem::create(file);
      // Three frames at 100 particles a second emit about 5, and they live for 1 s, so a good file
      // has some alive at the end.
      for (int i = 0; i < 3; ++i) ps->update(1.0f / 60);
      return ps->particleCount() > 0;
    }
    if (ext == ".json") return skel::loadSkeleton(file, "good.atlas", 1, {}) != nullptr;
    if (ext == ".atlas") {
      skel::Atlas atlas;
      // Parsing alone is not enough: an atlas that was read but lost its region counts as refused.
      return atlas.load(file, {}) && atlas.findRegion("box");
    }
    // Whatever is left is taken as a sound. play() hands out an id even for a file it cannot use,
    // so the answer comes from isPlaying.
    const int id = AudioEngine::play(file);
    return AudioEngine::isPlaying(id);
  }

  HeadlessRuntime rt;
  ScratchAssets assets{"bad-assets"};
  std::vector<std::string> lines;
  LogSink previousSink;
  std::string goodPng;
};

}  // namespace

TEST_F(BadAssets, FoldersEmptyTruncatedAndGarbageFilesAreLoggedByNameAndRefused) {
  const std::vector<std::pair<std::string, std::string>> kinds = {
      {"png", goodPng}, {"plist", kPlist}, {"json", kSkeleton}, {"atlas", kAtlas},
      {"mp3", [] { auto w = media_test::wavFile(0.5); return std::string(w.begin(), w.end()); }()}};
  struct Damage {
    const char* what;
    std::function<void(const ScratchAssets&, const std::string& name, const std::string& good)> make;
  };
  const Damage damages[] = {
      {"a folder", [](const ScratchAssets& a, const std::string& n, const std::string&) {
         // Makes a folder under the asset's own name, with a child in it, so the path exists but
         // cannot be read as a file.
         std::filesystem::create_directories(a.dir() / n / "inside");
       }},
      {"empty", [](const ScratchAssets& a, const std::string& n, const std::string&) { a.write(n, std::string()); }},
      {"truncated", [](const ScratchAssets& a, const std::string& n, const std::string& g) { a.write(n, g.substr(0, 20)); }},
      {"garbage", [](const ScratchAssets& a, const std::string& n, const std::string&) {
         std::string junk;
         // A fixed pattern, the same on every run: 7919 leaves 138 modulo 251, so the bytes go 0,
         // 138, 25 and so on.
         for (int i = 0; i < 3000; ++i) junk.push_back(char((i * 7919) % 251));
         a.write(n, junk);
       }},
  };
  for (const auto& [ext, good] : kinds) {
    // The good file loads: the damage below is what makes the difference.
    assets.write("good." + ext, good);
    EXPECT_TRUE(load("good." + ext)) << ext;
    lines.clear();
    for (const Damage& d : damages) {
      // The index of the damage goes into the name, so each damage gets its own file and
      // good.atlas, which the skeletons need, stays whole.
      const std::string name = test_support::freshName("bad_" + std::to_string(&d - damages), "." + ext);
      SCOPED_TRACE(name + ": " + d.what);
      d.make(assets, name, good);
      EXPECT_FALSE(load(name));
      EXPECT_GE(linesNaming(name), 1);
      EXPECT_FALSE(load(name));  // asked for again: the same answer, no new crash
    }
  }
}

// Each case is loaded twice, once with the bad value and once without the key, and the two configs
// must agree. That way the test needs no copy of the default values.
TEST_F(BadAssets, ParticleNumbersOutOfPlaceKeepTheirDefaultsWithALineNamingTheKey) {
  struct Case {
    const char* key;
    const char* value;
  };
  // The values fail in different ways: not finite, too large for an int or a float (1e39 is above
  // the float maximum of about 3.4e38), or plain numbers that name no known choice, like emitter
  // type 7.
  const Case cases[] = {
      {"maxParticles", "nan"},          {"maxParticles", "inf"},          {"emitterType", "1e300"},
      {"emitterType", "7"},             {"blendFuncSource", "-inf"},      {"blendFuncDestination", "12345"},
      {"startColorRed", "nan"},         {"positionType", "-1e20"},        {"speed", "1e39"},
      {"particleLifespan", "inf"},      {"gravityx", "-nan"},             {"emissionRate", "1e300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value);
    assets.write("p.plist", plistWith(c.key, c.value));
    ParticleConfig config;
    ASSERT_TRUE(ParticleSystem::loadConfig("p.plist", config));
    // The bad value reads as if the key were not there.
    ParticleConfig plain;
    assets.write("plain.plist", plistWithout(c.key));
    ASSERT_TRUE(ParticleSystem::loadConfig("plain.plist", plain));
    EXPECT_EQ(config.maxParticles, plain.maxParticles);
    EXPECT_EQ(config.emitterType, plain.emitterType);
    EXPECT_EQ(config.positionType, plain.positionType);
    EXPECT_EQ(config.blend, plain.blend);
    EXPECT_EQ(config.startColor.r, plain.startColor.r);
    EXPECT_EQ(config.speed, plain.speed);
    EXPECT_EQ(config.life, plain.life);
    EXPECT_EQ(config.gravity.x, plain.gravity.x);
    EXPECT_EQ(config.emissionRate, plain.emissionRate);
    // One line for both loads together: the bad value is reported once and the file without the
    // key gives no warning.
    ASSERT_EQ(lines.size(), 1u) << allLines();
    EXPECT_NE(lines[0].find("p.plist"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.key), std::string::npos) << lines[0];
    lines.clear();
  }
}

TEST_F(BadAssets, AHugeParticlePoolIsCappedAndAFrameNeverEmitsMoreThanThePool) {
  for (const char* pool : {"2000000000", "5000000"}) {
    SCOPED_TRACE(pool);
    std::string text = plistWith("maxParticles", pool);
    // 16 is the length of the replaced text. At 1e6 a second, a frame of 1/60 s asks for about
    // 16,667 particles, more than the 10000 the pool may hold.
    text.replace(text.find("<real>100</real>"), 16, "<real>1e6</real>");  // the emission rate
    assets.write("many.plist", text);
    auto ps = ParticleSystem::create("many.plist");
    EXPECT_LE(ps->config().maxParticles, 10000);
    EXPECT_NE(allLines().find("maxParticles"), std::string::npos) << allLines();
    lines.clear();
    // Started after creation, so the bound covers the ten updates and not the loading.
    const auto start = threadCpuTime();
    for (int frame = 0; frame < 10; ++frame) ps->update(1.0f / 60);
    EXPECT_LE(ps->particleCount(), 10000);
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_LT(threadCpuTime() - start, std::chrono::seconds(5));
  }
}

TEST_F(BadAssets, HugeImagesAreRefusedBeforeTheyAreDecoded) {
  // Headers of images far beyond what the renderer draws, as files and embedded in a particle file.
  assets.write("huge.png", pngHeader(16383, 16383));
  // A whole, decodable image one pixel wider than any the renderer takes.
  Image wide;
  wide.width = kMaxImageSide + 1;
  // Two rows keep the file small while the width alone goes over the limit.
  wide.height = 2;
  wide.rgba.assign(size_t(wide.width) * 2 * 4, 200);
  ASSERT_TRUE(writePng(wide, (assets.dir() / "wide.png").string()));
  for (const char* name : {"huge.png", "wide.png"}) {
    EXPECT_FALSE(TextureCache::get().load(name)->valid()) << name;
    EXPECT_EQ(linesNaming(name), 1) << name;
  }
  TextureCache::get().setDecodeOnDemand(true);
  // Either outcome of the load is accepted here, as long as no texture wider than 8192 comes back
  // as valid.
  EXPECT_FALSE(TextureCache::get().load("huge.png")->valid() && TextureCache::get().load("huge.png")->width() > 8192);
  // The setting belongs to the shared cache, so it is put back for the tests that follow.
  TextureCache::get().setDecodeOnDemand(false);

  std::string plist = kPlist;
  plist.insert(plist.find("</dict>"), "<key>textureImageData</key><string>" + base64(pngHeader(16000, 16000)) + "</string>\n");
  assets.write("embedded.plist", plist);
  auto ps = ParticleSystem::create("embedded.plist");
  // The particle system itself is still created; it just goes without a texture.
  EXPECT_EQ(ps->texture(), nullptr);
  EXPECT_EQ(linesNaming("embedded.plist"), 1);
}

TEST_F(BadAssets, ACompressedPayloadIsInflatedOnlyUpToTheLargestImage) {
  // Four bytes for each pixel of the largest image, plus 16 MiB, so the unpacked size is surely
  // over the limit while the gzip stays small.
  const std::string gz = gzipOfZeros(kMaxImagePixels * 4 + (size_t(16) << 20));
  const auto start = threadCpuTime();
  EXPECT_FALSE(particles::inflateIfCompressed(std::vector<uint8_t>(gz.begin(), gz.end())));
  EXPECT_LT(threadCpuTime() - start, std::chrono::seconds(5));
  // The counter-check: an ordinary payload must come back whole, so the refusal above is due to
  // size.
  const std::string small = gzipOfZeros(1000);
  auto out = particles::inflateIfCompressed(std::vector<uint8_t>(small.begin(), small.end()));
  ASSERT_TRUE(out);
  EXPECT_EQ(out->size(), 1000u);
}

TEST_F(BadAssets, SkeletonsNestedDeepOrWithHugeNumbersLoadWhatTheyCanWithALine) {
  struct Case {
    const char* what;
    std::string json;
    bool loads;
  };
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // Three uv pairs with 15 vertex numbers make a mesh weighted: each vertex is a bone count, then
  // bone, x, y and weight, 5 numbers in all. The bad cases put 3e9 in the first count or 1e20 in
  // the first bone index. `loads` is false just for the triangle index, where 1e999 is beyond a
  // double.
  const Case cases[] = {
      {"nested 100000 deep", skeletonWith("", R"({"bones": {"b1": {"rotate": )" + deep + "}}}"), true},
      {"draw order offset near 2^31",
       skeletonWith("", R"({"drawOrder": [{"time": 0, "offsets": [{"slot": "s1", "offset": 2147483647}]}]})"), true},
      {"draw order offset beyond an int",
       skeletonWith("", R"({"drawOrder": [{"time": 0, "offsets": [{"slot": "s2", "offset": -1e300}]}]})"), true},
      {"weighted vertex count 3e9",
       skeletonWith(R"(, "mesh": {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2],
                     "vertices": [3e9, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1]})",
                    R"({"bones": {}})"),
       true},
      {"weighted bone index 1e20",
       skeletonWith(R"(, "mesh": {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2],
                     "vertices": [1, 1e20, 0, 0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1]})",
                    R"({"bones": {}})"),
       true},
      {"triangle index not a number",
       skeletonWith(R"(, "mesh": {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 1e999],
                     "vertices": [0, 0, 1, 0, 1, 1]})",
                    R"({"bones": {}})"),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    assets.write("figure.json", c.json);
    auto data = skel::loadSkeleton("figure.json", "good.atlas", 1, {});
    EXPECT_EQ(data != nullptr, c.loads);
    // The deeply nested file has to load without a crash, but no warning is demanded of it.
    if (std::string(c.what) != "nested 100000 deep") {
      EXPECT_GE(linesNaming("figure.json"), 1);
    }
    lines.clear();
  }
}

TEST_F(BadAssets, AtlasNumbersBeyondAnyTextureAreRefusedWithALine) {
  for (const char* field : {"xy: 2147483647, 2147483647", "size: 2147483600, 10", "offset: -2147483648, 0",
                            "orig: 1e300, 1", "xy: nan, 0"}) {
    SCOPED_TRACE(field);
    std::string atlas = kAtlas;
    // The 8 characters of "xy: 0, 0" give way to the bad field. The region then has no valid xy,
    // and a bad size, offset or orig stands ahead of the good one.
    atlas.replace(atlas.find("xy: 0, 0"), 8, field);
    assets.write("big.atlas", atlas);
    skel::Atlas a;
    // The number is refused, not the atlas: the file still loads, the region is still found, and
    // one line reports it.
    EXPECT_TRUE(a.load("big.atlas", {}));
    EXPECT_TRUE(a.findRegion("box"));
    EXPECT_EQ(linesNaming("big.atlas"), 1);
  }
}

TEST_F(BadAssets, SoundHeadersWithChunkSizesThatWouldWrapEndTheWalk) {
  // The chunk body starts at byte 20. In 32-bit arithmetic 20 + 0xFFFFFFF8 is 12, the start of the
  // same chunk, so a walk that wraps would never end. 0xFFFFFFFF wraps to 0 when rounded up to an
  // even size, and 0x7FFFFFFF simply points far past the 36 bytes.
  for (uint32_t size : {0xFFFFFFF8u, 0xFFFFFFFFu, 0xFFFFFFF0u, 0x7FFFFFFFu}) {
    SCOPED_TRACE(size);
    const auto start = threadCpuTime();
    EXPECT_FALSE(audio::soundDuration(wavWithChunkSize(size)));
    EXPECT_LT(threadCpuTime() - start, std::chrono::seconds(1));
  }
  const std::string wrap = test_support::freshName("wrap", ".mp3");
  // The same bytes through the engine: play() must come back with a sound that is not playing and
  // a single warning.
  assets.write(wrap, wavWithChunkSize(0xFFFFFFF8u));
  EXPECT_FALSE(load(wrap));
  EXPECT_EQ(linesNaming(wrap), 1);
}
