// The generated sounds: every sound the game names is in the pack as what its name says, decodes
// through SDL_mixer, lasts as long as the game expects, and loops without a click where it loops.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "common/temp_folder.h"
#include "engine/audio/sound_file.h"
#include "engine/core/files.h"
#include "tools/assetgen/manifest.h"

namespace fs = std::filesystem;
using assetgen::Entry;

namespace {

// Checks the packed sound files against the generator's manifest and list of names, both by their
// raw bytes and by decoding them through SDL_mixer. The fixture opens the mixer once for its
// tests, and decode needs it open to turn a file into samples, whose length, loudness, seam and
// sameness the tests then measure. The manifest row decides which limits a sound must meet. Where
// PLAYDAY_SOUND_TOOLS is defined, further tests run the soundgen program and compare its output
// with the pack.
const std::string kPack = PLAYDAY_ASSET_DIR;
const std::string kTool = std::string(PLAYDAY_SOURCE_DIR) + "/tools/assetgen";
constexpr int kRate = 44100;

// An unreadable manifest is recorded as a failure and gives an empty list, so callers carry on;
// their minimum counts then fail as well.
std::vector<Entry> soundRows() {
  std::string error;
  auto entries = assetgen::readManifest(kTool + "/manifest.tsv", error);
  EXPECT_TRUE(entries) << error;
  std::vector<Entry> sounds;
  if (entries)
    for (const Entry& e : *entries)
      if (e.kind == "sound") sounds.push_back(e);
  return sounds;
}

// A file that cannot be opened gives an empty string and no error, so callers must check the
// content themselves.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<uint8_t> bytesOf(const fs::path& path) {
  std::string s = slurp(path);
  return {s.begin(), s.end()};
}

// Decoded sound: interleaved stereo 16-bit frames at the mixer's rate, as the game would play it.
struct Decoded {
  std::vector<int16_t> samples;
  // Both channels lie in one list, so half its size is the number of frames: 88200 samples are
  // 44100 frames, one second.
  double seconds() const { return double(samples.size()) / 2 / kRate; }
  bool operator==(const Decoded& o) const { return samples == o.samples; }
};

// The mixer opened on SDL's dummy driver, as the game opens it.
class SoundPack : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // SDL picks its audio driver when the audio subsystem starts, so this must come before
    // SDL_Init.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_Init(SDL_INIT_AUDIO);
    Mix_Init(MIX_INIT_MP3);
    // Mix_LoadWAV converts what it loads to the format of the open device; decode and seconds()
    // count on the 16-bit stereo at kRate asked for here.
    opened_ = Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) == 0;
  }
  static void TearDownTestSuite() {
    if (opened_) Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
  }
  void SetUp() override {
    if (!opened_) GTEST_SKIP() << "no SDL audio driver here";
  }

  static std::optional<Decoded> decode(const std::string& name) {
    Mix_Chunk* chunk = Mix_LoadWAV((kPack + "/" + name).c_str());
    if (!chunk) return std::nullopt;
    Decoded d;
    const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
    // alen counts bytes, two to a sample: 176400 bytes are 88200 samples. They are copied because
    // abuf goes with the chunk when it is freed.
    d.samples.assign(s, s + chunk->alen / 2);
    Mix_FreeChunk(chunk);
    return d;
  }

  static bool opened_;
};
bool SoundPack::opened_ = false;

double rms(const Decoded& d) {
  double sum = 0;
  for (int16_t s : d.samples) sum += double(s) * s;
  // Full scale is 1. The floor of 1 in the divisor keeps an empty sound from dividing by zero; it
  // yields 0 and so fails the loudness checks.
  return std::sqrt(sum / std::max<size_t>(1, d.samples.size())) / 32768;
}

std::string numbered(const char* pattern, int i) {
  char name[64];
  std::snprintf(name, sizeof name, pattern, i);
  return name;
}

// The sounds the game plays looped, and the tool sounds that the scenes loop while a tool rubs.
const char* const kLooped[] = {"TQD_200621_BGMusic.mp3",   "TQD_200621_BrushSnd.mp3",       "TQD_200621_TowelSnd.mp3",
                               "TQD_200621_ClockSnd.mp3",  "common_BowlGrindingSnd.mp3",    "TQD_200621_ShowerSnd.mp3",
                               "TQD_200621_Scrubber.mp3",  "TQD_200621_LipstickSnd.mp3",    "TQD_200621_BandageSnd.mp3",
                               "TQD_200621_BoatSpongSnd.mp3", "TQD_200621_V54CombSnd.mp3",  "TQD_200621_V54DryerSnd.mp3",
                               "TQD_200621_V54StreightSnd.mp3", "TQD_200621_V54CurlSnd.mp3", "TQD_200621_V54ScissorSnd.mp3"};

bool isLooped(const Entry& e) {
  const std::string c = e.painter();
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  return c == "tune" || c == "dance" || c.rfind("loop-", 0) == 0;
}

}  // namespace

TEST_F(SoundPack, EverySoundIsAnMp3ThatDecodesWithItsLength) {
  std::ifstream named(kTool + "/expected-names.txt");
  int sounds = 0;
  for (std::string name; std::getline(named, name);)
    if (name.size() > 4 && name.substr(name.size() - 4) == ".mp3") {
      EXPECT_TRUE(fs::exists(fs::path(kPack) / name)) << name << " is named by the game but not in the pack";
      ++sounds;
    }
  // A missing list of names would let the loop above pass without checking anything; this count
  // catches it.
  EXPECT_GT(sounds, 50);
  int checked = 0;
  for (const Entry& e : soundRows()) {
    SCOPED_TRACE(e.name);
    const fs::path path = fs::path(kPack) / e.name;
    ASSERT_TRUE(fs::exists(path));
    const auto bytes = bytesOf(path);
    ASSERT_EQ(e.name.substr(e.name.size() - 4), ".mp3");
    // Decoding alone would not prove the format, since Mix_LoadWAV also reads others such as WAV.
    EXPECT_EQ(eng::audio::sniffFormat(bytes), eng::audio::SoundFormat::Mp3);
    auto d = decode(e.name);
    ASSERT_TRUE(d) << Mix_GetError();
    // Lengths: music of many bars, tool loops of a few strokes, short effects and voices.
    const std::string c = e.painter();
    const double s = d->seconds();
    if (c == "tune") EXPECT_GE(s, 30.0);
    else if (c == "dance") EXPECT_GE(s, 10.0);
    else if (c.rfind("loop-", 0) == 0) EXPECT_TRUE(s >= 0.9 && s <= 4.0) << s;
    else if (c == "speech") EXPECT_TRUE(s >= 0.4 && s <= 4.0) << s;
    else EXPECT_TRUE(s >= 0.05 && s <= 4.0) << s;
    // The headless player ends a sound by the length its header gives: close to the real one.
    auto header = eng::audio::soundDuration(bytes);
    ASSERT_TRUE(header);
    EXPECT_NEAR(*header, s, 0.1);
    // 0.01 of full scale is about 328 in 16-bit units.
    EXPECT_GT(rms(*d), 0.01) << "nearly silent";
    ++checked;
  }
  EXPECT_GE(checked, 80);
}

TEST_F(SoundPack, LoopsMeetAtTheSeam) {
  std::map<std::string, Entry> rows;
  for (const Entry& e : soundRows()) rows[e.name] = e;
  // The count comes first because rows[name] would add an empty entry for a missing name, which
  // the loop over rows below would then visit.
  for (const char* name : kLooped) EXPECT_TRUE(rows.count(name) && isLooped(rows[name])) << name << " is not made as a loop";
  for (int pose = 1; pose <= 6; ++pose) {
    const std::string name = numbered("TQD_200621_DanceSnd%d.mp3", pose);
    EXPECT_TRUE(rows.count(name) && isLooped(rows[name])) << name;
  }
  int loops = 0;
  for (const auto& [name, e] : rows) {
    if (!isLooped(e)) continue;
    SCOPED_TRACE(name);
    auto d = decode(name);
    ASSERT_TRUE(d);
    const size_t frames = d->samples.size() / 2;
    // Guarantees that steps has elements and that frames - 1 cannot wrap below zero.
    ASSERT_GT(frames, 1000u);
    // The step from the last frame back to the first is no bigger than the sound's own steps from
    // one sample to the next (99 in 100 of them): no click where the loop starts again.
    for (size_t ch = 0; ch < 2; ++ch) {
      std::vector<int> steps;
      // The subtraction is done in int, so even a jump from -32768 to 32767 gives 65535 without
      // wrapping.
      for (size_t f = 0; f + 1 < frames; ++f) steps.push_back(std::abs(d->samples[(f + 1) * 2 + ch] - d->samples[f * 2 + ch]));
      // Only the element at the 99 in 100 mark has to be in its sorted place, so a full sort is
      // not needed. With 44100 frames there are 44099 steps and the index is 43658. Using the
      // largest step instead would let one sharp hit in the sound excuse a click at the seam.
      std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 99 / 100), steps.end());
      const int typical = steps[steps.size() * 99 / 100];
      const int seam = std::abs(d->samples[ch] - d->samples[(frames - 1) * 2 + ch]);
      // The floor of 16 keeps a very quiet channel, whose own steps are close to 0, from failing
      // over an inaudible difference.
      EXPECT_LE(seam, std::max(typical, 16)) << "channel " << ch;
    }
    ++loops;
  }
  EXPECT_GE(loops, 20);
}

TEST_F(SoundPack, CheersAreSixteenDifferentRecordings) {
  std::vector<Decoded> cheers;
  for (int i = 1; i <= 16; ++i) {
    const std::string name = numbered("vac_snd_%d.mp3", i);
    auto d = decode(name);
    ASSERT_TRUE(d) << name;
    EXPECT_GE(d->seconds(), 0.4) << name;
    EXPECT_LE(d->seconds(), 2.5) << name;
    // Each recording is compared with all earlier ones, 120 pairs for 16 files. Only
    // sample-for-sample copies count as the same.
    for (size_t j = 0; j < cheers.size(); ++j) EXPECT_FALSE(cheers[j] == *d) << name << " sounds as cheer " << j + 1;
    cheers.push_back(*d);
  }
  for (const char* title : {"TitleVoice1.mp3", "TitleVoice2.mp3"}) {
    auto d = decode(title);
    ASSERT_TRUE(d) << title;
    for (const Decoded& c : cheers) EXPECT_FALSE(c == *d) << title;
  }
}

TEST_F(SoundPack, MusicLoopsLongAndEveryDanceHasItsOwnTrack) {
  auto music = decode("TQD_200621_BGMusic.mp3");
  ASSERT_TRUE(music);
  EXPECT_GE(music->seconds(), 30.0);
  std::vector<Decoded> dances;
  for (int pose = 1; pose <= 6; ++pose) {
    auto d = decode(numbered("TQD_200621_DanceSnd%d.mp3", pose));
    ASSERT_TRUE(d) << pose;
    // Stricter than the 0.01 asked of every sound.
    EXPECT_GT(rms(*d), 0.03) << pose;
    EXPECT_FALSE(*d == *music) << pose;
    // Each dance has its own tempo, so no two tracks of the same bars last alike.
    for (size_t j = 0; j < dances.size(); ++j) EXPECT_GT(std::abs(dances[j].seconds() - d->seconds()), 0.1) << pose << " and " << j + 1;
    dances.push_back(*d);
  }
}

// Not in the fixture, as it needs no mixer: it runs even where no audio driver opens. A missing
// file reads as empty and fails both searches.
TEST(SoundPackFiles, CarryTheSoundFontLicence) {
  const std::string licence = slurp(fs::path(kPack) / "LICENSE-FluidR3_GM.txt");
  EXPECT_NE(licence.find("Fluid"), std::string::npos);
  EXPECT_NE(licence.find("License"), std::string::npos);
}

#ifdef PLAYDAY_SOUND_TOOLS
namespace {

std::string soundgen(const fs::path& manifest, const fs::path& out, const std::string& only) {
  // The paths are quoted for the shell so that spaces in them do no harm. PLAYDAY_SOUND_TOOLS is a
  // string literal with further arguments. An empty only leaves the option out, so the whole
  // manifest is made.
  return std::string(PLAYDAY_BIN_DIR) + "/soundgen --manifest '" + manifest.string() + "' --out '" + out.string() + "' " +
         PLAYDAY_SOUND_TOOLS + (only.empty() ? "" : " --only '" + only + "'") + " > /dev/null 2>&1";
}

}  // namespace

TEST(SoundGenerator, MakesTheSameBytesEveryRun) {
  const std::vector<std::string> names = {"vac_snd_3.mp3", "TQD_200621_DanceSnd2.mp3", "TQD_200621_ShowerSnd.mp3",
                                          "EventCompleteSFX4.mp3", "common_KnifeCutSnd.mp3"};
  std::string only;
  for (const std::string& n : names) only += (only.empty() ? "" : ",") + n;
  const test_support::TempFolder tmp("soundgen");
  const fs::path a = tmp / "a", b = tmp / "b";
  // Separate folders keep the second run from finding the first one's files.
  for (const fs::path& d : {a, b}) ASSERT_EQ(std::system(soundgen(kTool + "/manifest.tsv", d, only).c_str()), 0);
  for (const std::string& n : names) {
    const std::string first = slurp(a / n);
    // Two missing files would both read as empty and compare equal, so the size is checked first.
    EXPECT_GT(first.size(), 1000u) << n;
    EXPECT_EQ(first, slurp(b / n)) << n;
    // A change to the generator that alters these bytes therefore also needs the pack made again.
    EXPECT_EQ(first, slurp(fs::path(kPack) / n)) << n << " differs from the pack's";
  }
}

TEST(SoundGenerator, RefusesRowsItCannotMake) {
  struct Case {
    const char* row;
  };
  const Case cases[] = {{"hum.mp3\tsound\t-\t-\tkazoo\t-\t-"},      // no such character
                        {"hello.mp3\tsound\t-\t-\tspeech\t-\t-"},   // speech without words
                        {"dance.mp3\tsound\t-\t-\tdance:9\t-\t-"}};  // no such dance
  const test_support::TempFolder tmp("soundgen");
  const fs::path dir = tmp.path();
  for (const Case& c : cases) {
    // The good row stands before the bad one, so a generator that wrote as it read would leave
    // ok.mp3 behind. The stream is a temporary: it closes at the end of the statement, before
    // soundgen reads the file, and opening it again replaces the previous case's rows.
    std::ofstream(dir / "manifest.tsv") << "ok.mp3\tsound\t-\t-\tclick\t-\t-\n" << c.row << "\n";
    EXPECT_NE(std::system(soundgen(dir / "manifest.tsv", dir / "out", "").c_str()), 0) << c.row;
    EXPECT_FALSE(fs::exists(dir / "out" / "ok.mp3")) << "nothing is written before every row is known";
  }
}
#endif
