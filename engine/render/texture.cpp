#include "engine/render/texture.h"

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

void Texture::releaseBackendHandle() {
  if (backendHandle && releaseHandle) releaseHandle(backendHandle);
  backendHandle = nullptr;
  releaseHandle = nullptr;
}

void Texture::replacePixels(int width, int height, std::vector<uint8_t> rgba) {
  releaseBackendHandle();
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
