/*
 * Turns a manifest entry into MP3 bytes by way of files in a work folder. makeSound picks a source
 * by the entry's painter name: speech and tunes come from external programs whose WAV output is
 * read back and shaped, effects from synthEffect. All of them then pass through encode. The file
 * names in the folder are fixed, so two calls running at once need separate folders. A failed step
 * leaves its reason in `error` and ends the chain.
 */
#include "sounds.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "sound/effects.h"
#include "sound/music.h"
#include "sound/pcm.h"
#include "sound/process.h"

namespace assetgen {

namespace fs = std::filesystem;
using namespace sound;

namespace {

// The voice of the cheers and the title: a bright, friendly girl's voice, a little slower than
// speech and higher pitched.
const std::vector<std::string> kVoice = {"-v", "en-us+f3", "-p", "72", "-s", "135", "-a", "160", "-g", "4"};

// Rings-out time rendered past a tune's last bar and folded onto its start.
constexpr double kTuneTail = 2.5;

int danceOf(const Entry& e) { return e.argument(); }

bool writeAll(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

std::vector<uint8_t> readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<Pcm> speak(const Entry& e, const SoundTools& tools, const fs::path& work, std::string& error) {
  const fs::path wav = work / "voice.wav";
  std::vector<std::string> argv = {tools.espeak};
  argv.insert(argv.end(), kVoice.begin(), kVoice.end());
  // The "--" ends the options, so a label that starts with a dash is still spoken as text.
  argv.insert(argv.end(), {"-w", wav.string(), "--", e.label});
  if (!runProgram(argv, error)) return std::nullopt;
  auto pcm = readWav(wav.string(), error);
  if (!pcm) return std::nullopt;
  while (pcm->rate < kRate) *pcm = upsample2(*pcm);
  // Doubling reaches the pack's rate only from 22050, 11025 and so on. A rate of 16000 goes to
  // 32000, then 64000, and is refused here.
  if (pcm->rate != kRate || pcm->channels != 1) {
    error = "the speech synthesiser wrote " + std::to_string(pcm->rate) + " Hz, " + std::to_string(pcm->channels) + " channels";
    return std::nullopt;
  }
  // Trimming comes before the fades so that they shape the ends that are kept. The 0.04 s of
  // padding is longer than either fade, so where that much quiet was kept the words themselves are
  // not faded.
  trimSilence(*pcm, 0.01f, 0.04);
  normalise(*pcm, 0.85f);
  fadeEnds(*pcm, 0.005, 0.03);
  return pcm;
}

std::optional<Pcm> playTune(int style, const SoundTools& tools, const fs::path& work, std::string& error) {
  const Tune tune = composeTune(style);
  const fs::path mid = work / "tune.mid", wav = work / "tune.wav";
  if (!writeAll(mid, encodeMidi(tune, kTuneTail))) {
    error = "cannot write " + mid.string();
    return std::nullopt;
  }
  if (!runProgram({tools.fluidsynth, "-n", "-i", "-q", "-r", std::to_string(kRate), "-g", "0.5", "-O", "s16", "-T", "wav",
                   "-o", "synth.cpu-cores=1", "-F", wav.string(), tools.soundfont, mid.string()},
                  error))
    return std::nullopt;
  auto pcm = readWav(wav.string(), error);
  if (!pcm) return std::nullopt;
  if (pcm->rate != kRate) {
    error = "the MIDI renderer wrote " + std::to_string(pcm->rate) + " Hz";
    return std::nullopt;
  }
  // The loop is cut to the tune's exact length, not to what the renderer wrote: 8 bars at 120
  // beats a minute last 16 s, or 705600 frames, and the rest is added onto the start.
  foldTail(*pcm, size_t(std::lround(tune.seconds() * kRate)));
  // Folding can raise the peak where the tail meets the opening notes, so the level is set after
  // it.
  normalise(*pcm, 0.89f);
  return pcm;
}

bool encode(const Pcm& pcm, const SoundTools& tools, const fs::path& work, std::vector<uint8_t>& mp3, std::string& error) {
  const fs::path wav = work / "sound.wav", out = work / "sound.mp3";
  if (!writeAll(wav, encodeWav(pcm))) {
    error = "cannot write " + wav.string();
    return false;
  }
  const bool stereo = pcm.channels == 2;
  if (!runProgram({tools.lame, "--quiet", "--noreplaygain", "-b", stereo ? "128" : "96", "-m", stereo ? "j" : "m",
                   "--resample", "44.1", wav.string(), out.string()},
                  error))
    return false;
  mp3 = readAll(out);
  // readAll gives an empty result for a file it cannot open too, so a missing output ends up here
  // as well.
  if (mp3.empty()) error = "the MP3 encoder wrote nothing";
  return !mp3.empty();
}

}  // namespace

// The result is read from `why` itself, so the caller must pass it in empty: text left from an
// earlier entry would make a good one fail.
bool knownSound(const Entry& e, std::string& why) {
  const std::string c = e.painter();
  if (c == "speech") {
    if (e.label.empty() || e.label == "-") why = "speech needs its words in the label column";
  } else if (c == "tune") {
  } else if (c == "dance") {
    // Style 0 is the background tune, reached through "tune", so a dance must be 1 to 6.
    if (danceOf(e) < 1 || danceOf(e) >= kTuneStyles) why = "no dance " + std::to_string(danceOf(e));
  } else if (!knownEffect(c)) {
    why = "unknown sound " + e.shape;
  }
  return why.empty();
}

bool isLoopedSound(const Entry& e) {
  const std::string c = e.painter();
  return c == "tune" || c == "dance" || isLoopEffect(c);
}

bool makeSound(const Entry& e, const SoundTools& tools, const std::string& work, std::vector<uint8_t>& mp3,
               std::string& error) {
  // An FNV-1a hash of the entry's name. An effect gets the same seed on each run, and renaming its
  // entry changes the seed.
  uint32_t seed = 2166136261u;
  for (unsigned char ch : e.name) seed = (seed ^ ch) * 16777619u;
  const std::string c = e.painter();
  std::optional<Pcm> pcm;
  if (c == "speech") pcm = speak(e, tools, work, error);
  else if (c == "tune") pcm = playTune(0, tools, work, error);
  else if (c == "dance") pcm = playTune(danceOf(e), tools, work, error);
  else pcm = synthEffect(c, e.argument(), seed);
  return pcm && encode(*pcm, tools, work, mp3, error);
}

}  // namespace assetgen
