#include "engine/render/texture.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"

namespace eng {

namespace {
// Just above a tile of the software renderer (its side and a pixel of each neighbour).
constexpr int kOwnMappingBytes = 1152 * 1024;
static_assert(kOwnMappingBytes > (Renderer::kDefaultTileSide + 2) * (Renderer::kDefaultTileSide + 2) * 4,
              "a tile's texture must come from the heap");

using Clock = std::chrono::steady_clock;
double msBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// Gives the memory back (`v = {}` would keep its capacity).
void release(std::vector<uint8_t>& v) { std::vector<uint8_t>().swap(v); }
}  // namespace

Texture::Texture(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), rgba_(std::move(rgba)) {
  if (rgba_.size() != size_t(width_ > 0 ? width_ : 0) * size_t(height_ > 0 ? height_ : 0) * 4) {
    width_ = height_ = 0;
    release(rgba_);
  }
  stored_ = {0, 0, width_, height_};
}

namespace {

bool clearPixel(const uint8_t* p) { return (p[0] | p[1] | p[2] | p[3]) == 0; }

bool clearRow(const uint8_t* row, int width) {
  uint8_t any = 0;
  for (int i = 0; i < width * 4; ++i) any |= row[i];
  return any == 0;
}

}  // namespace

PixelRect trimToContent(Image& image) {
  const int w = image.width, h = image.height;
  const PixelRect whole{0, 0, w, h};
  if (w <= 0 || h <= 0 || image.rgba.size() != size_t(w) * size_t(h) * 4) return whole;
  const uint8_t* px = image.rgba.data();
  auto row = [&](int y) { return px + size_t(y) * size_t(w) * 4; };
  int top = 0;
  while (top < h && clearRow(row(top), w)) ++top;
  if (top == h) {
    image = {1, 1, std::vector<uint8_t>(4, 0)};
    return {0, 0, 1, 1};
  }
  int bottom = h - 1;
  while (clearRow(row(bottom), w)) --bottom;
  int left = w, right = -1;
  for (int y = top; y <= bottom; ++y) {
    const uint8_t* r = row(y);
    for (int x = 0; x < left; ++x)
      if (!clearPixel(r + x * 4)) left = x;
    for (int x = w - 1; x > right; --x)
      if (!clearPixel(r + x * 4)) right = x;
  }
  // One clear pixel around the box where the image goes on.
  const int x0 = std::max(0, left - 1), y0 = std::max(0, top - 1);
  const int x1 = std::min(w, right + 2), y1 = std::min(h, bottom + 2);
  const PixelRect box{x0, y0, x1 - x0, y1 - y0};
  // A box that saves little is not worth the copy and the clipping of every draw.
  if (uint64_t(box.width) * uint64_t(box.height) * 4 > uint64_t(w) * uint64_t(h) * 3) return whole;
  std::vector<uint8_t> kept(size_t(box.width) * size_t(box.height) * 4);
  for (int y = 0; y < box.height; ++y)
    std::copy_n(row(y0 + y) + size_t(x0) * 4, size_t(box.width) * 4, kept.data() + size_t(y) * box.width * 4);
  image = {box.width, box.height, std::move(kept)};
  return box;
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

void Texture::setFromFile(int width, int height, PixelRect stored, std::vector<uint8_t> rgba) {
  width_ = width;
  height_ = height;
  stored_ = stored;
  rgba_ = std::move(rgba);
  fromFile_ = true;
}

void Texture::decodePending() const {
  if (released_) {
    released_ = false;
    if (auto bytes = Files::read(name_)) encoded_ = std::move(*bytes);
    if (encoded_.empty()) {
      logError("image %s: file not found", name_.c_str());
      width_ = height_ = 0;
      stored_ = {};
      return;
    }
  }
  if (encoded_.empty()) return;
  Image img;
  std::string why;
  const bool ok = decodeImage(encoded_, img, &why) && img.width == width_ && img.height == height_;
  release(encoded_);
  if (ok) {
    stored_ = trimToContent(img);
    rgba_ = std::move(img.rgba);
  } else {
    logError("image %s: %s", name_.c_str(), why.empty() ? "size differs from its header" : why.c_str());
    Files::reportAsset(name_, false);
    width_ = height_ = 0;
    stored_ = {};
  }
}

const PixelRect& Texture::storedRect() const {
  if (!encoded_.empty()) decodePending();
  return stored_;
}

const std::vector<uint8_t>& Texture::storedPixels() const {
  if (released_ || !encoded_.empty()) decodePending();
  return rgba_;
}

bool Texture::trimmed() const {
  const PixelRect& r = storedRect();
  return r != PixelRect{0, 0, width_, height_};
}

const std::vector<uint8_t>& Texture::pixels() const {
  const std::vector<uint8_t>& stored = storedPixels();
  if (!trimmed()) return stored;
  if (whole_.empty() && !stored.empty()) {
    whole_.assign(size_t(width_) * size_t(height_) * 4, 0);
    const size_t rowBytes = size_t(stored_.width) * 4;
    for (int y = 0; y < stored_.height; ++y)
      std::copy_n(stored.data() + size_t(y) * rowBytes, rowBytes,
                  whole_.data() + (size_t(stored_.y + y) * size_t(width_) + size_t(stored_.x)) * 4);
  }
  return whole_;
}

void Texture::uploaded() {
  if (!fromFile_ || rgba_.empty()) return;
  TextureCache::get().discard(rgba_);
  release(whole_);
  released_ = true;
}

void Texture::releaseBackendHandle() {
  if (backendHandle && releaseHandle) releaseHandle(backendHandle);
  backendHandle = nullptr;
  releaseHandle = nullptr;
}

void Texture::replacePixels(int width, int height, std::vector<uint8_t> rgba) {
  releaseBackendHandle();
  release(encoded_);
  release(whole_);
  fromFile_ = released_ = false;
  const bool fits = width > 0 && height > 0 && rgba.size() == size_t(width) * size_t(height) * 4;
  width_ = fits ? width : 0;
  height_ = fits ? height : 0;
  stored_ = {0, 0, width_, height_};
  rgba_ = fits ? std::move(rgba) : std::vector<uint8_t>{};
}

TextureCache::TextureCache() {
#ifdef __GLIBC__
  // Large image buffers are short-lived beside the backend's copy: a fixed threshold keeps each
  // in its own mapping, so a freed image goes back to the system at once (glibc would otherwise
  // raise the threshold after the first free and keep freed images in the heap). Below it, the
  // heap reuses freed memory: textures of the size of a tile or less (every texture of the
  // software renderer) are created and freed over and over, and memory the system maps afresh
  // is cleared page by page on first touch (creating a 1 MB texture took 0.7-1 ms in its own
  // mapping, 0.04 ms in reused heap memory).
  mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
  Director::get().addPurgeHook([this] { purge(); });
  Animate::setFrameLoader([](const std::string& file) -> std::shared_ptr<void> {
    TextureCache& cache = TextureCache::get();
    return cache.share(cache.load(file));
  });
  Director::get().addFrameHook([this](double) { frameStep(); });
}

void TextureCache::frameStep() {
  const Clock::time_point start = Clock::now();
  const size_t uploaded = uploadInParts(kUploadBytesPerFrame);
  const Clock::time_point uploadsDone = Clock::now();
  if (trimDue_) trimUnused();
  const Clock::time_point trimmed = Clock::now();
  // A frame that had to create a texture larger than its budget frees nothing besides. The
  // backend's textures let go before (a large image's tiles) come first.
  if (uploaded <= kUploadBytesPerFrame) {
    Renderer* backend = Renderer::installed();
    const size_t freed = backend ? backend->freeReleased(kReleaseBytesPerFrame) : 0;
    if (freed == 0) releaseSome(kReleaseBytesPerFrame);
  }
  work_.uploadMs += msBetween(start, uploadsDone);
  work_.releaseMs += msBetween(trimmed, Clock::now());
}

size_t TextureCache::uploadInParts(size_t maxBytes) {
  Renderer* backend = Renderer::installed();
  size_t left = maxBytes, spent = 0;
  while (left > 0) {
    if (uploads_.empty()) {
      // New images only within what is left of the frame's budget (at least one in a frame that
      // had nothing left to finish).
      collectPrepared(left, nullptr, left == maxBytes, true);
      if (uploads_.empty()) break;
    }
    std::shared_ptr<Texture> t = uploads_.front().lock();
    uploads_.pop_front();
    // A texture released meanwhile waits (a revive queues it again); one gone is forgotten.
    if (!t || !t->inParts_) continue;
    if (auto it = textures_.find(t->name()); it == textures_.end() || it->second != t) continue;
    if (!backend) {
      t->inParts_ = false;
      continue;
    }
    const bool first = left == maxBytes;
    const Renderer::UploadStep step = backend->prepareTexturePart(t.get(), left, first);
    spent += step.bytes;
    left -= std::min(left, step.bytes);
    if (step.complete) {
      t->inParts_ = false;
    } else if (step.bytes == 0 && first) {
      // An upload that cannot go on (a broken file) is left to the draw, which reports it.
      t->inParts_ = false;
    } else {
      uploads_.push_front(std::move(t));  // the frame's budget is spent: the next frame goes on
      break;
    }
  }
  return spent;
}

void TextureCache::finishUpload(Texture& t) {
  t.inParts_ = false;
  if (Renderer* backend = Renderer::installed()) backend->prepareTexture(&t);
}

size_t TextureCache::uploadsInParts() const {
  size_t n = 0;
  for (const auto& [name, t] : textures_) n += t->inParts_ ? 1 : 0;
  for (const auto& t : releasing_) n += t->inParts_ ? 1 : 0;
  return n;
}

TextureCache::~TextureCache() {
  {
    std::lock_guard<std::mutex> lock(prepareMutex_);
    stopping_ = true;
    jobs_.clear();
  }
  prepareWake_.raise();
  for (std::thread& w : workers_) w.join();
}

const std::vector<std::string>& TextureCache::usedUnder(const std::string& tag) const {
  static const std::vector<std::string> kNone;
  auto it = usage_.find(tag);
  return it == usage_.end() ? kNone : it->second.names;
}

std::vector<std::string> TextureCache::usageTags() const {
  std::vector<std::string> tags;
  for (const auto& [tag, u] : usage_) tags.push_back(tag);
  std::sort(tags.begin(), tags.end());
  return tags;
}

void TextureCache::expectUsage(const std::string& tag, const std::vector<std::string>& files) {
  Usage& u = expected_[tag];
  for (const std::string& f : files)
    if (u.seen.insert(f).second) u.names.push_back(f);
}

void TextureCache::prepareUsedUnder(const std::string& tag) {
  std::vector<std::string> files = usedUnder(tag);
  if (auto it = expected_.find(tag); it != expected_.end()) {
    const std::unordered_set<std::string> recorded(files.begin(), files.end());
    for (const std::string& f : it->second.names)
      if (!recorded.count(f)) files.push_back(f);
  }
  prepare(files);
}

void TextureCache::prepare(const std::vector<std::string>& files) {
  if (onDemand_) return;
  {
    std::lock_guard<std::mutex> lock(prepareMutex_);
    // An image already asked for is not asked for twice.
    std::unordered_set<std::string> asked(inProgress_);
    for (const auto& job : jobs_) asked.insert(job.first);
    for (const Prepared& p : finished_) asked.insert(p.name);
    for (const std::string& f : files) {
      // A cached image is wanted again soon: the budget leaves it until it is loaded.
      if (textures_.count(f) || revive(f)) {
        textures_[f]->prepared_ = true;
      } else if (asked.insert(f).second) {
        jobs_.emplace_back(f, std::filesystem::absolute(Files::fullPath(f)).string());
      }
    }
    if (jobs_.empty()) return;
  }
  try {
    while (workers_.size() < size_t(kWorkers)) workers_.emplace_back([this] { workerLoop(); });
  } catch (const std::system_error&) {
    // No worker could be started (a build without threads, or none left): the images decode
    // when they are first loaded, as without preparing.
    if (workers_.empty()) {
      std::lock_guard<std::mutex> lock(prepareMutex_);
      jobs_.clear();
      return;
    }
  }
  prepareWake_.raise();
}

void TextureCache::workerLoop() {
  std::unique_lock<std::mutex> lock(prepareMutex_);
  for (;;) {
    // Decoded images wait for the backend in memory of their own: beyond a bound, the workers
    // wait for the frames (or finishPreparing) to hand some over.
    prepareWake_.wait(lock, [this] {
      return stopping_ || !discarded_.empty() || (!jobs_.empty() && finishedBytes_ < kMaxFinishedBytes);
    });
    if (stopping_) return;
    if (!discarded_.empty()) {
      std::vector<std::vector<uint8_t>> freeing;
      freeing.swap(discarded_);
      lock.unlock();
      freeing.clear();
      lock.lock();
      continue;
    }
    auto [name, path] = std::move(jobs_.front());
    jobs_.pop_front();
    const uint64_t generation = generation_;
    ++working_;
    inProgress_.insert(name);
    lock.unlock();
    Prepared done{std::move(name), {}, {}, 0, 0, generation};
    if (auto bytes = Files::read(path); bytes && decodeImage(*bytes, done.image)) {
      done.width = done.image.width;
      done.height = done.image.height;
      done.stored = trimToContent(done.image);
    }
    lock.lock();
    --working_;
    inProgress_.erase(done.name);
    finishedBytes_ += done.image.rgba.size();
    finished_.push_back(std::move(done));
    prepareDone_.notify_all();
  }
}

void TextureCache::collectPrepared(size_t maxBytes, const std::string* only, bool atLeastOne, bool inParts) {
  std::vector<Prepared> done;
  uint64_t generation;
  {
    std::unique_lock<std::mutex> lock(prepareMutex_, std::defer_lock);
    // A frame does not wait for a worker that holds the lock (one preempted while holding it
    // held frames 1-6 ms on a busy machine): a later frame takes the images.
    if (inParts) {
      if (!lock.try_lock()) return;
    } else {
      lock.lock();
    }
    if (finished_.empty()) return;
    generation = generation_;
    if (!only && maxBytes == SIZE_MAX) {
      done.swap(finished_);
      finishedBytes_ = 0;
    } else {
      // The images taken go to the backend now: a frame takes those within its upload budget
      // (at least one), a load the one it asks for.
      size_t bytes = 0;
      auto keep = finished_.begin();
      for (auto it = finished_.begin(); it != finished_.end(); ++it) {
        const size_t size = it->image.rgba.size();
        const bool take = only ? it->name == *only : (atLeastOne && done.empty()) || bytes + size <= maxBytes;
        if (take) {
          bytes += size;
          finishedBytes_ -= size;
          done.push_back(std::move(*it));
        } else {
          if (keep != it) *keep = std::move(*it);
          ++keep;
        }
      }
      finished_.erase(keep, finished_.end());
    }
  }
  if (!done.empty()) prepareWake_.raise();
  Renderer* backend = Renderer::installed();
  for (Prepared& p : done) {
    // A broken file is left to load(), which logs and reports it by name.
    if (p.generation != generation || p.width <= 0 || textures_.count(p.name)) continue;
    auto tex = std::make_shared<Texture>(p.name, 0, 0, std::vector<uint8_t>{});
    tex->setFromFile(p.width, p.height, p.stored, std::move(p.image.rgba));
    tex->prepared_ = true;
    if (backend && inParts) {
      tex->inParts_ = true;
      uploads_.push_back(tex);
    } else if (backend) {
      backend->prepareTexture(tex.get());
    }
    textures_[p.name] = std::move(tex);
    trimDue_ = true;  // it counts in the unused budget
  }
}

void TextureCache::discard(std::vector<uint8_t>& pixels) {
  if (workers_.empty()) return release(pixels);
  {
    std::lock_guard<std::mutex> lock(prepareMutex_);
    discarded_.push_back(std::move(pixels));
  }
  prepareWake_.raise();
}

void TextureCache::claimPrepared(const std::string& file) {
  {
    std::unique_lock<std::mutex> lock(prepareMutex_);
    if (jobs_.empty() && working_ == 0) return;
    for (auto it = jobs_.begin(); it != jobs_.end(); ++it) {
      if (it->first == file) {
        jobs_.erase(it);
        return;
      }
    }
    prepareDone_.wait(lock, [&] { return !inProgress_.count(file); });
  }
  collectPrepared(0, &file);
}

void TextureCache::forgetPrepared() {
  for (auto& [name, t] : textures_) t->prepared_ = false;
  trimDue_ = true;
}

size_t TextureCache::preparing() const {
  std::lock_guard<std::mutex> lock(prepareMutex_);
  return jobs_.size() + working_ + finished_.size();
}

size_t TextureCache::waitingBytes() const {
  std::lock_guard<std::mutex> lock(prepareMutex_);
  return finishedBytes_;
}

void TextureCache::finishPreparing() {
  for (;;) {
    bool finished;
    {
      // Decoded images beyond the workers' bound are handed over meanwhile, so they go on.
      std::unique_lock<std::mutex> lock(prepareMutex_);
      prepareDone_.wait(lock, [this] { return (jobs_.empty() && working_ == 0) || finishedBytes_ >= kMaxFinishedBytes; });
      finished = jobs_.empty() && working_ == 0;
    }
    collectPrepared();
    if (finished) break;
  }
  for (auto& [name, t] : textures_)
    if (t->inParts_) finishUpload(*t);
  uploads_.clear();
}

TextureCache& TextureCache::get() {
  static TextureCache cache;
  return cache;
}

Texture* TextureCache::load(const std::string& file) {
  if (!tag_.empty()) {
    Usage& u = usage_[tag_];
    if (u.seen.insert(file).second) u.names.push_back(file);
  }
  // Only the image asked for: the others go to the backend at the end of the frame, within its budget.
  collectPrepared(0, &file);
  ++loads_;
  trimDue_ = true;
  if (!textures_.count(file) && !revive(file)) claimPrepared(file);
  if (auto it = textures_.find(file); it != textures_.end()) {
    Files::reportAsset(file, it->second->valid());
    it->second->lastUse_ = loads_;
    it->second->prepared_ = false;
    if (it->second->inParts_) finishUpload(*it->second);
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
      tex->stored_ = {0, 0, int(w), int(h)};
      tex->encoded_ = std::move(*bytes);
      tex->fromFile_ = true;
      tex->lastUse_ = loads_;
      Texture* raw = tex.get();
      textures_[file] = std::move(tex);
      return raw;
    }
    ++decodedByLoads_;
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
  auto tex = std::make_shared<Texture>(file, 0, 0, std::vector<uint8_t>{});
  if (ok) {
    const int width = img.width, height = img.height;
    const PixelRect stored = trimToContent(img);
    tex->setFromFile(width, height, stored, std::move(img.rgba));
    // To the backend at once, as a prepared image: an image loaded long before it shows (the
    // frames of an animation, a scene's later steps) is not held here meanwhile.
    if (Renderer* backend = Renderer::installed()) backend->prepareTexture(tex.get());
  }
  tex->lastUse_ = loads_;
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

namespace {
size_t pixelBytes(const Texture& t) { return t.storedBytes(); }
}  // namespace

size_t TextureCache::unusedBytes() const {
  size_t n = 0;
  for (const auto& [name, t] : textures_)
    if (t.use_count() == 1) n += pixelBytes(*t);
  return n;
}

void TextureCache::trimUnused() {
  trimDue_ = false;
  // Summed before anything is listed: a frame that loads an image (a frame animation's next
  // frame) allocates nothing while the unused images fit the budget.
  // Images prepared for a scene count in the budget but are never dropped by it: a large
  // prepared scene pushes older unused images out instead of coming on top of them (with a
  // backend that keeps its textures in the process, software OpenGL, both are resident).
  auto unusedHere = [](const Texture& t, long uses) { return uses == 1 && !t.prepared_; };
  size_t bytes = 0, droppable = 0;
  for (const auto& [name, t] : textures_) {
    if (t.use_count() == 1) bytes += pixelBytes(*t);
    if (unusedHere(*t, t.use_count())) droppable += pixelBytes(*t);
  }
  if (bytes <= unusedBudget_ || droppable == 0) return;
  std::vector<std::pair<uint64_t, const std::string*>> unused;
  for (const auto& [name, t] : textures_)
    if (unusedHere(*t, t.use_count())) unused.emplace_back(t->lastUse_, &name);
  std::sort(unused.begin(), unused.end());
  for (const auto& [use, name] : unused) {
    if (bytes <= unusedBudget_) break;
    auto it = textures_.find(*name);
    bytes -= pixelBytes(*it->second);
    releaseLater(it);
  }
}

size_t TextureCache::heldBytes() const {
  size_t n = 0;
  for (const auto& [name, t] : textures_) n += t->rgba_.capacity() + t->whole_.capacity() + t->encoded_.capacity();
  return n;
}

size_t TextureCache::backendBytes() const {
  size_t n = 0;
  for (const auto& [name, t] : textures_)
    if (t->backendHandle) n += pixelBytes(*t);
  for (const auto& t : releasing_)
    if (t->backendHandle) n += pixelBytes(*t);
  return n;
}

bool TextureCache::isCached(const std::string& file) const { return textures_.count(file) > 0; }

void TextureCache::purge() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.use_count() == 1) {
      it = releaseLater(it);
    } else {
      ++it;
    }
  }
}

TextureCache::TextureMap::iterator TextureCache::releaseLater(TextureMap::iterator it) {
  releasing_.push_back(std::move(it->second));
  return textures_.erase(it);
}

void TextureCache::releaseSome(size_t maxBytes) {
  const Renderer* backend = Renderer::installed();
  size_t work = 0;
  while (!releasing_.empty() && (work == 0 || work + pixelBytes(*releasing_.front()) <= maxBytes)) {
    const size_t size = pixelBytes(*releasing_.front());
    const Clock::time_point start = Clock::now();
    releasing_.pop_front();
    work += (backend ? backend->measuredWork(size, msBetween(start, Clock::now())) : size) + 1;
    ++work_.released;
    work_.releasedBytes += size;
  }
}

bool TextureCache::revive(const std::string& file) {
  for (auto it = releasing_.begin(); it != releasing_.end(); ++it) {
    if ((*it)->name() != file) continue;
    if ((*it)->inParts_) uploads_.push_back(*it);
    textures_[file] = std::move(*it);
    releasing_.erase(it);
    return true;
  }
  return false;
}

void TextureCache::clear() {
  Director::get().purgeCachedData();  // parsed data first: it may hold textures
  {
    std::lock_guard<std::mutex> lock(prepareMutex_);
    jobs_.clear();
    finished_.clear();
    finishedBytes_ = 0;
    ++generation_;
  }
  prepareWake_.raise();
  usage_.clear();
  expected_.clear();
  tag_.clear();
  uploads_.clear();
  textures_.clear();
  releasing_.clear();
  reported_.clear();
  if (Renderer* backend = Renderer::installed()) backend->freeReleased(SIZE_MAX);
}

}  // namespace eng
