/*
 * Turns the image of a particle configuration into a shared texture. loadParticleTexture prefers a
 * file found near the plist; failing that, the embedded text goes through decodeBase64,
 * inflateIfCompressed and decodeImage, each taking the bytes of the step before. An embedded image
 * enters the TextureCache under a key of its own and is remembered here by weak pointer, so this
 * code alone never keeps it alive. The decoding steps report failure by an empty optional, and
 * embeddedTexture turns that into one log line and a null texture.
 */
#include "engine/particles/particle_texture.h"

#include <zlib.h>

#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace eng::particles {

namespace {

// Gives each byte its 6-bit value, or -1 outside the alphabet: 'A' is 0, 'a' 26, '0' 52 and '/'
// 63. It is indexed by unsigned byte, so characters above 127 stay in range.
constexpr std::array<int8_t, 256> makeBase64Table() {
  std::array<int8_t, 256> t{};
  for (auto& v : t) v = -1;
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(alphabet[i])] = static_cast<int8_t>(i);
  return t;
}
constexpr auto kBase64 = makeBase64Table();

// An embedded image inflates to an image file no larger than the biggest image the renderer takes
// would need stored raw; a payload that grows beyond is no image of ours.
constexpr size_t kMaxInflated = kMaxImagePixels * 4 + (1u << 20);

bool isGzip(const std::vector<uint8_t>& b) { return b.size() >= 2 && b[0] == 0x1f && b[1] == 0x8b; }
// Compression method 8, a window code of at most 7, and the first two bytes as a big-endian number
// divisible by 31: 0x78 0x9c is 30876 = 31 * 996. PNG (0x89) and JPEG (0xff) fail the first test,
// so plain image bytes are not taken for zlib.
bool isZlib(const std::vector<uint8_t>& b) {
  return b.size() >= 2 && (b[0] & 0x0f) == 8 && (b[0] >> 4) <= 7 && ((b[0] << 8) | b[1]) % 31 == 0;
}

// Swaps rows in place from the outside in; an odd height leaves the middle row alone (5 rows: 0
// with 4, 1 with 3). The buffer must hold width * height * 4 bytes.
void flipRows(int width, int height, std::vector<uint8_t>& rgba) {
  const size_t row = size_t(width) * 4;
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = rgba.data() + size_t(y) * row;
    uint8_t* b = rgba.data() + size_t(height - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

// The named image: beside the plist first, then by its bare name there (editors sometimes store
// the path of the machine that made the file).
std::optional<std::string> findNamedImage(const std::string& plistFile, const std::string& name) {
  if (name.empty()) return std::nullopt;
  const std::filesystem::path folder = std::filesystem::path(plistFile).parent_path();
  // For "img/a.png" this tries folder/img/a.png, then folder/a.png. An absolute name replaces the
  // folder in the first candidate, so it is tried as it stands.
  for (const std::filesystem::path& candidate :
       {folder / name, folder / std::filesystem::path(name).filename()}) {
    if (Files::exists(candidate.string())) return candidate.string();
  }
  return std::nullopt;
}

std::shared_ptr<Texture> embeddedTexture(const std::string& plistFile, const ParticleConfig& c) {
  // Decoded once per plist while any system shows it; the next burst from the file reuses it.
  static std::map<std::string, std::weak_ptr<Texture>> decoded;
  // The data's hash is in the key so that changed image data under the same plist path gets a new
  // texture.
  const std::string key = Files::fullPath(plistFile) + "#" + std::to_string(std::hash<std::string>{}(c.textureImageData));
  // A new key inserts an empty weak pointer, which locks to null just as an expired one does; both
  // go on to decode.
  if (auto known = decoded[key].lock()) return known;
  std::string why;
  auto bytes = decodeBase64(c.textureImageData);
  if (bytes) bytes = inflateIfCompressed(std::move(*bytes));
  Image img;
  if (!bytes) why = "its embedded image data is not valid base64 or deflate data";
  else if (!decodeImage(*bytes, img, &why)) why = "its embedded image cannot be decoded (" + why + ")";
  if (!why.empty()) {
    logError("particles: \"%s\": %s", plistFile.c_str(), why.c_str());
    return nullptr;
  }
  // Has to come before the pixels are moved into the cache below.
  if (c.yCoordFlipped) flipRows(img.width, img.height, img.rgba);
  TextureCache& cache = TextureCache::get();
  auto texture = cache.share(cache.add(key, img.width, img.height, std::move(img.rgba)));
  decoded[key] = texture;
  return texture;
}

}  // namespace

// Collects 6 bits per character and emits a byte once 8 are waiting: "TW" is 19 and 22, so 12
// bits, giving 0x4D with 4 left over. Leftover bits at the end are dropped, and empty text gives
// an empty vector, not a failure.
std::optional<std::vector<uint8_t>> decodeBase64(const std::string& text) {
  std::vector<uint8_t> out;
  out.reserve(text.size() * 3 / 4);
  uint32_t acc = 0;
  int bits = 0;
  for (char ch : text) {
    if (ch == '=') break;
    if (std::isspace(static_cast<unsigned char>(ch))) continue;
    const int v = kBase64[static_cast<uint8_t>(ch)];
    if (v < 0) return std::nullopt;
    acc = (acc << 6) | uint32_t(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // The cast keeps the low 8 bits, so older bits still in acc do no harm.
      out.push_back(uint8_t(acc >> bits));
    }
  }
  return out;
}

std::optional<std::vector<uint8_t>> inflateIfCompressed(std::vector<uint8_t> bytes) {
  if (!isGzip(bytes) && !isZlib(bytes)) return bytes;
  z_stream s{};
  if (inflateInit2(&s, 15 + 32) != Z_OK) return std::nullopt;  // +32: gzip or zlib by header
  s.next_in = bytes.data();
  s.avail_in = static_cast<uInt>(bytes.size());
  std::vector<uint8_t> out;
  std::array<uint8_t, 16384> chunk;
  int rc = Z_OK;
  // Each pass empties one chunk into the result; the loop goes on only while zlib says there is
  // more to do.
  while (rc == Z_OK) {
    s.next_out = chunk.data();
    s.avail_out = chunk.size();
    rc = inflate(&s, Z_NO_FLUSH);
    out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - s.avail_out));
    if (rc == Z_BUF_ERROR && s.avail_in == 0) break;  // truncated stream
    // Leaving here with the stream unfinished keeps rc at Z_OK, which the check below rejects.
    if (out.size() > kMaxInflated) break;
  }
  inflateEnd(&s);
  // Only a stream that reached its end counts; a truncated, corrupt or oversized one yields
  // nothing, not a partial image.
  if (rc != Z_STREAM_END) return std::nullopt;
  return out;
}

std::optional<std::string> namedImageFile(const std::string& plistFile, const ParticleConfig& c) {
  return findNamedImage(plistFile, c.textureFile);
}

std::shared_ptr<Texture> loadParticleTexture(const std::string& plistFile, const ParticleConfig& c) {
  TextureCache& cache = TextureCache::get();
  if (auto named = findNamedImage(plistFile, c.textureFile)) return cache.share(cache.load(*named));
  if (!c.textureImageData.empty()) return embeddedTexture(plistFile, c);
  logError("particles: \"%s\": its image \"%s\" is missing and no image is embedded", plistFile.c_str(),
           c.textureFile.c_str());
  // Reports the path where the file was expected; an empty name has no such path.
  if (!c.textureFile.empty())
    Files::reportAsset((std::filesystem::path(plistFile).parent_path() / c.textureFile).string(), false);
  return nullptr;
}

}  // namespace eng::particles
