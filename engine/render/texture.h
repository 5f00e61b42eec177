#pragma once
// Images by file name, cached; a missing or undecodable image is logged once by name and gives an
// empty texture that can still be used (it draws nothing).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class Texture : public std::enable_shared_from_this<Texture> {
 public:
  Texture(std::string name, int width, int height, std::vector<uint8_t> rgba);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  Size size() const { return {float(width_), float(height_)}; }
  bool valid() const { return width_ > 0 && height_ > 0; }
  // RGBA8 pixels, rows top to bottom (an image loaded on demand is decoded here, once; an image
  // file whose pixels were let go after an upload is read and decoded again).
  const std::vector<uint8_t>& pixels() const;
  // Called by a backend once it holds its own copy of the pixels: an image read from a file lets
  // its copy go (pixels() can read it again), so a drawn image is kept once, by the backend.
  void uploaded();
  // Whether the pixels are held here (and not only by the backend or in the file).
  bool holdsPixels() const { return !rgba_.empty(); }
  // New content (render targets read back, labels re-rendered); drops the backend object.
  void replacePixels(int width, int height, std::vector<uint8_t> rgba);
  // Backend object, created on first draw by the renderer backend.
  void* backendHandle = nullptr;
  void (*releaseHandle)(void*) = nullptr;
  void releaseBackendHandle();

 private:
  friend class TextureCache;
  std::string name_;
  // Mutable for the decode on demand, which may also find the file broken (then it is empty).
  mutable int width_, height_;
  mutable std::vector<uint8_t> rgba_;
  mutable std::vector<uint8_t> encoded_;  // file bytes not decoded yet
  bool fromFile_ = false;                 // the pixels can be read again from the file `name_`
  mutable bool released_ = false;         // the pixels were let go after an upload
};

class TextureCache {
 public:
  static TextureCache& get();
  // Loads (or returns the cached) image; never null.
  Texture* load(const std::string& file);
  // A texture made from pixels under a unique name (render targets, embedded particle images).
  Texture* add(const std::string& name, int width, int height, std::vector<uint8_t> rgba);
  // The cached texture shared: holding it keeps the texture alive through a purge.
  std::shared_ptr<Texture> share(Texture* texture) const;
  bool isCached(const std::string& file) const;
  // Drops every texture that nothing holds (see share()).
  void purge();
  // Drops everything (tests).
  void clear();
  // On demand, an image file whose header tells its size (PNG) is decoded only when its pixels
  // are first needed (drawn): runs that never draw (the headless driver without screenshots)
  // skip the decoding. A file broken past its header is then logged and reported when drawn.
  void setDecodeOnDemand(bool on) { onDemand_ = on; }
  bool decodeOnDemand() const { return onDemand_; }
  size_t size() const { return textures_.size(); }

 private:
  TextureCache();
  std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
  std::unordered_map<std::string, bool> reported_;  // names whose failure was logged
  bool onDemand_ = false;
};

}  // namespace eng
