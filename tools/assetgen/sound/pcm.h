#pragma once
// Sample buffers of the sound generator: 16-bit WAV in and out, the resampling and loop shaping
// that every recipe shares.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace assetgen::sound {

// Every file of the pack plays at this rate, so the mixer never resamples and MP3 decoding keeps
// exact lengths.
constexpr int kRate = 44100;

// Interleaved samples in -1..1.
struct Pcm {
  int rate = kRate;
  int channels = 1;
  std::vector<float> samples;

  size_t frames() const { return channels ? samples.size() / channels : 0; }
  double seconds() const { return double(frames()) / rate; }
};

std::optional<Pcm> readWav(const std::string& path, std::string& error);
std::vector<uint8_t> encodeWav(const Pcm& pcm);

// Doubles the rate with a windowed-sinc interpolator (speech comes at half the pack's rate).
Pcm upsample2(const Pcm& in);

// Drops leading and trailing frames quieter than `threshold`, keeping `pad` seconds of each.
void trimSilence(Pcm& pcm, float threshold, double pad);

// Scales to the given peak.
void normalise(Pcm& pcm, float peak);

// Short fades at both ends so that one-shot sounds start and stop without a click.
void fadeEnds(Pcm& pcm, double inSeconds, double outSeconds);

// Makes the first `loopFrames` frames a seamless loop: whatever rings on past the loop's end
// (release tails, reverb) is added onto its start, where the next repeat would overlap it.
void foldTail(Pcm& pcm, size_t loopFrames);

}  // namespace assetgen::sound
