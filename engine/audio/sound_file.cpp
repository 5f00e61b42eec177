/*
 * Recognises a sound's format from its bytes and works out its playing time from header fields,
 * without decoding samples. soundDuration sniffs the format first and then picks the matching
 * parser, so the parsers rely on the signature having been checked. Reading and decode reports
 * share one set of warned names, guarded by a mutex.
 */
#include "engine/audio/sound_file.h"

#include <cctype>
#include <cstring>
#include <mutex>
#include <set>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace eng::audio {

namespace {

// The top byte is widened before the shift, as a value of 0x80 or more would overflow a signed
// int. Callers must have checked that four bytes exist.
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint64_t le64(const uint8_t* p) { return le32(p) | (uint64_t(le32(p + 4)) << 32); }

bool startsWith(const std::vector<uint8_t>& b, size_t at, const char* tag) {
  const size_t n = std::strlen(tag);
  return b.size() >= at + n && std::memcmp(b.data() + at, tag, n) == 0;
}

// Size of a leading ID3v2 tag (syncsafe length), 0 without one.
size_t id3Size(const std::vector<uint8_t>& b) {
  if (!startsWith(b, 0, "ID3") || b.size() < 10) return 0;
  // Each length byte carries 7 bits: 0, 0, 2, 1 means 2 * 128 + 1 = 257, and the 10-byte header
  // makes 267. The result may exceed the buffer, so callers compare it with the size.
  return 10 + ((b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 | (b[8] & 0x7f) << 7 | (b[9] & 0x7f));
}

// Reads three bytes: eleven sync bits, then it refuses the reserved layer, bit rate index 15 and
// sample rate index 3.
bool isMp3FrameHeader(const uint8_t* p) {
  return p[0] == 0xff && (p[1] & 0xe0) == 0xe0 && ((p[1] >> 1) & 3) != 0 && (p[2] >> 4) != 0xf &&
         ((p[2] >> 2) & 3) != 3;
}

std::optional<double> wavDuration(const std::vector<uint8_t>& b) {
  uint32_t byteRate = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = le32(&b[at + 4]);
    // The byte rate lies 8 bytes into the chunk body, after its 8-byte header. This chunk has to
    // precede the data chunk, or the duration stays unknown.
    if (startsWith(b, at, "fmt ") && at + 20 <= b.size()) byteRate = le32(&b[at + 16]);
    if (startsWith(b, at, "data")) {
      if (byteRate == 0) return std::nullopt;
      // A streamed file may leave the size unset; the rest of the file is the data then.
      const size_t available = b.size() - (at + 8);
      return double(std::min<size_t>(size, available)) / byteRate;
    }
    // Chunks are padded to an even length: a size of 5 advances 8 + 5 + 1 = 14 bytes.
    at += 8 + size_t(size) + (size & 1);  // in 64 bits: a size near 4 GB must not wrap back
  }
  return std::nullopt;
}

std::optional<double> oggDuration(const std::vector<uint8_t>& b) {
  // The first page carries the identification header: "\x01vorbis", version, channels, rate.
  const size_t segments = b.size() > 26 ? b[26] : 0;
  // A page header is 27 bytes plus one byte per segment. Within the packet the rate follows type
  // (1), name (6), version (4) and channels (1), hence offset 12.
  const size_t packet = 27 + segments;
  if (b.size() < packet + 16 || !startsWith(b, packet + 1, "vorbis")) return std::nullopt;
  const uint32_t rate = le32(&b[packet + 12]);
  if (rate == 0) return std::nullopt;
  // Searches backwards from the last spot where a page header fits, so the first hit is the last
  // page. A position of 441000 at 44100 Hz gives 10 s. The test for 0 comes before the decrement,
  // which would wrap.
  for (size_t at = b.size() >= 27 ? b.size() - 27 : 0;; --at) {
    if (startsWith(b, at, "OggS")) return double(le64(&b[at + 6])) / rate;
    if (at == 0) return std::nullopt;
  }
}

std::optional<double> mp3Duration(const std::vector<uint8_t>& b) {
  static constexpr int kBitrates[2][16] = {
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},  // MPEG-1 layer III
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};     // MPEG-2/2.5
  const size_t start = id3Size(b);
  for (size_t at = start; at + 4 <= b.size() && at < start + 4096; ++at) {
    if (!isMp3FrameHeader(&b[at])) continue;
    const bool mpeg1 = ((b[at + 1] >> 3) & 3) == 3;
    const int kbps = kBitrates[mpeg1 ? 0 : 1][b[at + 2] >> 4];
    // Index 0 names no bit rate, so the time is unknown and the division below never sees zero.
    if (kbps == 0) return std::nullopt;
    // Takes the first frame's rate for the whole file: 160000 bytes at 128 kbps give 10 s.
    return double(b.size() - at) * 8.0 / (kbps * 1000.0);
  }
  return std::nullopt;
}

std::mutex gWarnedMutex;
std::set<std::string> gWarned;

// True just for the first call with a name, whether it was missing or undecodable.
bool firstWarning(const std::string& file) {
  std::lock_guard<std::mutex> lock(gWarnedMutex);
  return gWarned.insert(file).second;
}

}  // namespace

bool isSoundName(const std::string& file) {
  const size_t dot = file.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = file.substr(dot + 1);
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext == "mp3" || ext == "ogg" || ext == "wav";
}

SoundFormat sniffFormat(const std::vector<uint8_t>& b) {
  if (startsWith(b, 0, "RIFF") && startsWith(b, 8, "WAVE")) return SoundFormat::Wav;
  if (startsWith(b, 0, "OggS")) return SoundFormat::Ogg;
  const size_t at = id3Size(b);
  // A tag that claims to reach past the end of the file does not count as MP3.
  if (at > 0 && at <= b.size()) return SoundFormat::Mp3;
  if (b.size() >= 4 && isMp3FrameHeader(b.data())) return SoundFormat::Mp3;
  return SoundFormat::Unknown;
}

std::optional<double> soundDuration(const std::vector<uint8_t>& bytes) {
  switch (sniffFormat(bytes)) {
    case SoundFormat::Wav: return wavDuration(bytes);
    case SoundFormat::Ogg: return oggDuration(bytes);
    case SoundFormat::Mp3: return mp3Duration(bytes);
    case SoundFormat::Unknown: break;
  }
  return std::nullopt;
}

// Success is not reported here; that waits for reportSound, once the decode result is known.
std::optional<std::vector<uint8_t>> readSound(const std::string& file) {
  auto bytes = Files::read(file);
  if (!bytes) {
    Files::reportAsset(file, false);
    if (firstWarning(file)) logWarning("audio: cannot open sound \"%s\"; it plays nothing", file.c_str());
  }
  return bytes;
}

void reportSound(const std::string& file, bool decoded) {
  Files::reportAsset(file, decoded);
  if (!decoded && firstWarning(file))
    logWarning("audio: cannot decode sound \"%s\"; it plays nothing", file.c_str());
}

}  // namespace eng::audio
