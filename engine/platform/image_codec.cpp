// Image decoding and PNG writing through SDL2_image.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "engine/render/renderer.h"

namespace eng {

namespace {
bool startsWith(const std::vector<uint8_t>& b, std::initializer_list<uint8_t> magic) {
  return b.size() >= magic.size() && std::equal(magic.begin(), magic.end(), b.begin());
}
bool isPng(const std::vector<uint8_t>& b) { return startsWith(b, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}); }
bool isJpeg(const std::vector<uint8_t>& b) { return startsWith(b, {0xff, 0xd8, 0xff}); }
thread_local uint64_t tDecoded = 0;
}  // namespace

uint64_t imagesDecodedOnThisThread() { return tDecoded; }

bool decodeImage(const std::vector<uint8_t>& bytes, Image& out, std::string* error) {
  out = {};
  int64_t w = 0, h = 0;
  if (pngHeaderSize(bytes, w, h) && !imageSizeAllowed(w, h)) {
    if (error) *error = "too large (" + std::to_string(w) + " x " + std::to_string(h) + " pixels)";
    return false;
  }
  if (bytes.size() > size_t(INT32_MAX)) {
    if (error) *error = "too large a file";
    return false;
  }
  // Only the two formats the game's images come in: the library's other decoders (vector art,
  // editor files) are no surface to open to whatever file lies in the asset folder.
  const char* type = isPng(bytes) ? "PNG" : isJpeg(bytes) ? "JPG" : nullptr;
  if (!type) {
    if (error) *error = bytes.empty() ? "empty file" : "not a PNG or JPEG image";
    return false;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  SDL_Surface* loaded = rw ? IMG_LoadTyped_RW(rw, 1, type) : nullptr;
  if (!loaded) {
    if (error) *error = std::string("cannot decode: ") + IMG_GetError();
    return false;
  }
  if (!imageSizeAllowed(loaded->w, loaded->h)) {
    if (error) *error = "too large (" + std::to_string(loaded->w) + " x " + std::to_string(loaded->h) + " pixels)";
    SDL_FreeSurface(loaded);
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    if (error) *error = std::string("cannot convert: ") + SDL_GetError();
    return false;
  }
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(size_t(out.width) * out.height * 4);
  const auto* src = static_cast<const uint8_t*>(rgba->pixels);
  for (int y = 0; y < out.height; ++y)
    std::memcpy(out.rgba.data() + size_t(y) * out.width * 4, src + size_t(y) * rgba->pitch, size_t(out.width) * 4);
  SDL_FreeSurface(rgba);
  ++tDecoded;
  return true;
}

bool writePng(const Image& image, const std::string& path) {
  if (image.width <= 0 || image.height <= 0) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                      image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  // The file is closed here and its close checked: a full disk shows only when the last buffered
  // bytes go out.
  SDL_RWops* out = SDL_RWFromFile(path.c_str(), "wb");
  bool ok = out && IMG_SavePNG_RW(s, out, 0) == 0;
  if (out) ok = SDL_RWclose(out) == 0 && ok;
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace eng
