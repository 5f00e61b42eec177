/*
 * Decodes 16-bit WAV bytes into float samples, reshapes them and encodes them again. Audio enters
 * through readWav, the shaping functions mostly edit the buffer in place, and encodeWav builds the
 * bytes of a finished file. Samples are interleaved, so the loops address one as frame * channels
 * + channel, and cuts fall on whole frames to keep the channels in step.
 */
#include "pcm.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace assetgen::sound {

namespace {

uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

void put16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}
void put32(std::vector<uint8_t>& v, uint32_t x) {
  put16(v, uint16_t(x));
  put16(v, uint16_t(x >> 16));
}
void putTag(std::vector<uint8_t>& v, const char* tag) {
  for (int i = 0; i < 4; ++i) v.push_back(uint8_t(tag[i]));
}

constexpr double kPi = 3.14159265358979323846;

}  // namespace

std::optional<Pcm> readWav(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    error = path + ": not a WAV file";
    return std::nullopt;
  }
  Pcm pcm;
  int bits = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = le32(&b[at + 4]);
    if (std::memcmp(&b[at], "fmt ", 4) == 0 && at + 24 <= b.size()) {
      pcm.channels = le16(&b[at + 10]);
      pcm.rate = int(le32(&b[at + 12]));
      bits = le16(&b[at + 22]);
    } else if (std::memcmp(&b[at], "data", 4) == 0) {
      // The format chunk has to come before the data: until it is met, bits is still 0 and the
      // file is refused here.
      if (bits != 16 || pcm.channels < 1) {
        error = path + ": only 16-bit PCM is read";
        return std::nullopt;
      }
      // A writer that streamed its output may leave the size unset: the rest is data then.
      const size_t bytes = std::min<size_t>(size, b.size() - (at + 8)) & ~size_t(1);
      pcm.samples.resize(bytes / 2);
      for (size_t i = 0; i < pcm.samples.size(); ++i)
        pcm.samples[i] = float(int16_t(le16(&b[at + 8 + 2 * i]))) / 32768.0f;
      return pcm;
    }
    // Chunks are padded to an even length, but the size field leaves the pad byte out: a chunk of
    // 5 bytes moves the position by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  error = path + ": no sample data";
  return std::nullopt;
}

std::vector<uint8_t> encodeWav(const Pcm& pcm) {
  std::vector<uint8_t> out;
  const uint32_t bytes = uint32_t(pcm.samples.size() * 2);
  out.reserve(44 + bytes);
  putTag(out, "RIFF");
  // The RIFF size counts what follows its own field: 4 for the WAVE tag, 24 for the format chunk
  // and 8 for the data header, 36 in all before the samples.
  put32(out, 36 + bytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, uint16_t(pcm.channels));
  put32(out, uint32_t(pcm.rate));
  put32(out, uint32_t(pcm.rate * pcm.channels * 2));
  put16(out, uint16_t(pcm.channels * 2));
  put16(out, 16);
  putTag(out, "data");
  put32(out, bytes);
  // Clamping comes first because a value past full scale would wrap round in 16 bits and turn a
  // loud peak into one of the opposite sign.
  for (float s : pcm.samples) put16(out, uint16_t(int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
  return out;
}

Pcm upsample2(const Pcm& in) {
  constexpr int kTaps = 16;  // each side
  float kernel[2 * kTaps];   // the odd (in-between) output samples
  for (int k = 0; k < 2 * kTaps; ++k) {
    // Runs from -15.5 to 15.5 and so never hits 0, where the sinc below would divide by zero.
    const double x = k - kTaps + 0.5;  // distance in input samples
    const double window = 0.5 + 0.5 * std::cos(kPi * x / (kTaps + 0.5));
    kernel[k] = float(std::sin(kPi * x) / (kPi * x) * window);
  }
  Pcm out{in.rate * 2, in.channels, {}};
  const size_t n = in.frames(), c = size_t(in.channels);
  out.samples.assign(n * 2 * c, 0.0f);
  auto at = [&](long i, size_t ch) { return i < 0 || i >= long(n) ? 0.0f : in.samples[size_t(i) * c + ch]; };
  for (size_t i = 0; i < n; ++i)
    for (size_t ch = 0; ch < c; ++ch) {
      out.samples[(2 * i) * c + ch] = in.samples[i * c + ch];
      float s = 0;
      // The new sample lies halfway between inputs i and i + 1, so the taps reach from i - 15 to i
      // + 16. Positions outside the buffer count as silence.
      for (int k = 0; k < 2 * kTaps; ++k) s += kernel[k] * at(long(i) + k - kTaps + 1, ch);
      out.samples[(2 * i + 1) * c + ch] = s;
    }
  return out;
}

void trimSilence(Pcm& pcm, float threshold, double pad) {
  const size_t n = pcm.frames(), c = size_t(pcm.channels);
  auto loud = [&](size_t f) {
    for (size_t ch = 0; ch < c; ++ch)
      if (std::fabs(pcm.samples[f * c + ch]) > threshold) return true;
    return false;
  };
  // In a buffer with no loud frame, first runs up to n and last stays there, so at most `pad`
  // seconds of the end remain.
  size_t first = 0, last = n;
  while (first < n && !loud(first)) ++first;
  while (last > first && !loud(last - 1)) --last;
  const size_t keep = size_t(pad * pcm.rate);
  first = first > keep ? first - keep : 0;
  last = std::min(n, last + keep);
  pcm.samples = std::vector<float>(pcm.samples.begin() + long(first * c), pcm.samples.begin() + long(last * c));
}

void normalise(Pcm& pcm, float peak) {
  // The tiny floor keeps a silent buffer from dividing by zero.
  float top = 1e-6f;
  for (float s : pcm.samples) top = std::max(top, std::fabs(s));
  for (float& s : pcm.samples) s *= peak / top;
}

void fadeEnds(Pcm& pcm, double inSeconds, double outSeconds) {
  const size_t n = pcm.frames(), c = size_t(pcm.channels);
  // Each fade is cut to the buffer's length. In a short sound the two overlap and their gains
  // multiply. The outermost frames get a gain of exactly 0.
  const size_t in = std::min(n, size_t(inSeconds * pcm.rate)), out = std::min(n, size_t(outSeconds * pcm.rate));
  for (size_t f = 0; f < in; ++f)
    for (size_t ch = 0; ch < c; ++ch) pcm.samples[f * c + ch] *= float(f) / in;
  for (size_t f = 0; f < out; ++f)
    for (size_t ch = 0; ch < c; ++ch) pcm.samples[(n - 1 - f) * c + ch] *= float(f) / out;
}

void foldTail(Pcm& pcm, size_t loopFrames) {
  const size_t c = size_t(pcm.channels), loop = loopFrames * c;
  pcm.samples.resize(std::max(pcm.samples.size(), loop), 0.0f);
  // A tail longer than the loop wraps round more than once: with a loop of 4 mono frames, samples
  // 5 and 9 both land on 1. The loop must not be empty when there are samples, as it is the
  // divisor.
  for (size_t i = loop; i < pcm.samples.size(); ++i) pcm.samples[i % loop] += pcm.samples[i];
  pcm.samples.resize(loop);
}

}  // namespace assetgen::sound
