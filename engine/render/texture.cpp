#include "engine/render/texture.h"

#include <algorithm>
#include <iterator>

#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"

namespace eng {

Texture::Texture(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), rgba_(std::move(rgba)) {
  if (rgba_.size() != size_t(width_ > 0 ? width_ : 0) * size_t(height_ > 0 ? height_ : 0) * 4) {
    width_ = height_ = 0;
    rgba_.clear();
  }
}

Texture::~Texture() { releaseBackendHandle(); }

bool imageSizeAllowed(int64_t w, int64_t h) {
  return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide && uint64_t(w) * uint64_t(h) <= kMaxImagePixels;
}

bool pngHeaderSize(const std::vector<uint8_t>& b, int64_t& w, int64_t& h) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (b.size() < 33 || !std::equal(std::begin(kSignature), std::end(kSignature), b.begin())) return false;
  if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return false;
  auto be32 = [&](size_t at) { return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3]; };
  w = be32(16);
  h = be32(20);
  return true;
}

const std::vector<uint8_t>& Texture::pixels() const {
  if (released_) {
    released_ = false;
    if (auto bytes = Files::read(name_)) encoded_ = std::move(*bytes);
    if (encoded_.empty()) {
      logError("image %s: file not found", name_.c_str());
      width_ = height_ = 0;
      return rgba_;
    }
  }
  if (encoded_.empty()) return rgba_;
  Image img;
  std::string why;
  const bool ok = decodeImage(encoded_, img, &why) && img.width == width_ && img.height == height_;
  encoded_ = {};
  if (ok) {
    rgba_ = std::move(img.rgba);
  } else {
    logError("image %s: %s", name_.c_str(), why.empty() ? "size differs from its header" : why.c_str());
    Files::reportAsset(name_, false);
    width_ = height_ = 0;
  }
  return rgba_;
}

void Texture::uploaded() {
  if (!fromFile_ || rgba_.empty()) return;
  rgba_ = {};
  released_ = true;
}

void Texture::releaseBackendHandle() {
  if (backendHandle && releaseHandle) releaseHandle(backendHandle);
  backendHandle = nullptr;
  releaseHandle = nullptr;
}

void Texture::replacePixels(int width, int height, std::vector<uint8_t> rgba) {
  releaseBackendHandle();
  encoded_.clear();
  fromFile_ = released_ = false;
  const bool fits = width > 0 && height > 0 && rgba.size() == size_t(width) * size_t(height) * 4;
  width_ = fits ? width : 0;
  height_ = fits ? height : 0;
  rgba_ = fits ? std::move(rgba) : std::vector<uint8_t>{};
}

TextureCache::TextureCache() {
  Director::get().addPurgeHook([this] { purge(); });
}

TextureCache& TextureCache::get() {
  static TextureCache cache;
  return cache;
}

Texture* TextureCache::load(const std::string& file) {
  if (auto it = textures_.find(file); it != textures_.end()) {
    Files::reportAsset(file, it->second->valid());
    return it->second.get();
  }
  Image img;
  std::string why;
  bool ok = false;
  if (auto bytes = Files::read(file)) {
    int64_t w = 0, h = 0;
    if (onDemand_ && pngHeaderSize(*bytes, w, h) && imageSizeAllowed(w, h)) {
      Files::reportAsset(file, true);
      auto tex = std::make_shared<Texture>(file, 0, 0, std::vector<uint8_t>{});
      tex->width_ = int(w);
      tex->height_ = int(h);
      tex->encoded_ = std::move(*bytes);
      tex->fromFile_ = true;
      Texture* raw = tex.get();
      textures_[file] = std::move(tex);
      return raw;
    }
    ok = decodeImage(*bytes, img, &why);
  } else {
    why = "file not found";
  }
  if (!ok) {
    img = {};
    if (!reported_[file]) logError("image %s: %s", file.c_str(), why.c_str());
    reported_[file] = true;
  }
  Files::reportAsset(file, ok);
  auto tex = std::make_shared<Texture>(file, img.width, img.height, std::move(img.rgba));
  tex->fromFile_ = ok;
  Texture* raw = tex.get();
  textures_[file] = std::move(tex);
  return raw;
}

Texture* TextureCache::add(const std::string& name, int width, int height, std::vector<uint8_t> rgba) {
  auto& slot = textures_[name];
  if (slot) {
    slot->replacePixels(width, height, std::move(rgba));
  } else {
    slot = std::make_shared<Texture>(name, width, height, std::move(rgba));
  }
  return slot.get();
}

std::shared_ptr<Texture> TextureCache::share(Texture* texture) const {
  return texture ? texture->weak_from_this().lock() : nullptr;
}

bool TextureCache::isCached(const std::string& file) const { return textures_.count(file) > 0; }

void TextureCache::purge() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.use_count() == 1) {
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::clear() {
  textures_.clear();
  reported_.clear();
}

}  // namespace eng
