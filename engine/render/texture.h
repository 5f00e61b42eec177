#pragma once
// Images by file name, cached; a missing or undecodable image is logged once by name and gives an
// empty texture that can still be used (it draws nothing).
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/wake_signal.h"
#include "engine/render/renderer.h"

namespace eng {

// The part of an image a texture keeps, in pixels from the image's top-left corner.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const PixelRect& o) const = default;
};

// An image read from a file keeps only the box around its pixels that are not transparent black
// (0, 0, 0, 0), widened by one such pixel on each side that does not touch the image's edge, so
// that filtering at the box's edge blends with the same clear pixel as before. Everything outside
// the box is transparent black, which draws nothing under the blend modes the game uses; the
// draw list clips geometry to the box (RenderQueue). The texture keeps its whole size for layout
// and texture coordinates. An image with nothing to show keeps one clear pixel.
// Returns the box and leaves only its pixels in `image`.
PixelRect trimToContent(Image& image);

class Texture : public std::enable_shared_from_this<Texture> {
 public:
  // An image kept whole (images the program makes: labels, render targets, embedded images).
  Texture(std::string name, int width, int height, std::vector<uint8_t> rgba);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  const std::string& name() const { return name_; }
  // The whole image's size, whatever part of it is stored.
  int width() const { return width_; }
  int height() const { return height_; }
  Size size() const { return {float(width_), float(height_)}; }
  bool valid() const { return width_ > 0 && height_ > 0; }
  // What a backend uploads: the stored part of the image (the whole image unless trimmed, see
  // trimToContent) and its RGBA8 pixels, rows top to bottom, storedRect().width * 4 bytes a row.
  // An image loaded on demand is decoded by the first of these calls; an image file whose pixels
  // were let go after an upload is read and decoded again by storedPixels().
  const PixelRect& storedRect() const;
  const std::vector<uint8_t>& storedPixels() const;
  bool trimmed() const;
  // The whole image's RGBA8 pixels, rows top to bottom (for callers that read pixels: tests and
  // tools; a trimmed image is filled out with its clear pixels into a copy kept until upload).
  const std::vector<uint8_t>& pixels() const;
  // Called by a backend once it holds its own copy of the pixels: an image read from a file lets
  // its copy go (storedPixels() can read it again), so a drawn image is kept once, by the backend.
  void uploaded();
  // Whether the pixels are held here (and not only by the backend or in the file).
  bool holdsPixels() const { return !rgba_.empty(); }
  // Bytes of pixels stored (here or, after an upload, in the backend).
  size_t storedBytes() const { return size_t(stored_.width) * size_t(stored_.height) * 4; }
  // New content (render targets read back, labels re-rendered), kept whole; drops the backend object.
  void replacePixels(int width, int height, std::vector<uint8_t> rgba);
  // Backend object, created on first draw by the renderer backend.
  void* backendHandle = nullptr;
  void (*releaseHandle)(void*) = nullptr;
  void releaseBackendHandle();

 private:
  friend class TextureCache;
  // An image read from a file, trimmed (see trimToContent) to `stored`.
  void setFromFile(int width, int height, PixelRect stored, std::vector<uint8_t> rgba);
  // Decodes the file's bytes loaded on demand, or reads the file again after a release.
  void decodePending() const;
  std::string name_;
  // Mutable for the decode on demand, which may also find the file broken (then it is empty).
  mutable int width_, height_;
  mutable PixelRect stored_;
  mutable std::vector<uint8_t> rgba_;     // the stored part's pixels
  mutable std::vector<uint8_t> whole_;    // pixels() of a trimmed image, until upload
  mutable std::vector<uint8_t> encoded_;  // file bytes not decoded yet
  bool fromFile_ = false;                 // the pixels can be read again from the file `name_`
  uint64_t lastUse_ = 0;                  // the cache's load count when last loaded
  bool prepared_ = false;                 // decoded ahead and not loaded since
  bool inParts_ = false;                  // uploading over frames, not finished yet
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
  // Between purges, images that nothing holds stay cached (a scene entered again builds warm)
  // up to this many bytes of pixels; beyond it the least recently loaded go first. Prepared
  // images count in the budget (a large prepared scene pushes older images out) but wait for
  // their scene whatever it is.
  void setUnusedBudget(size_t bytes) { unusedBudget_ = bytes; }
  size_t unusedBudget() const { return unusedBudget_; }
  // Bytes of pixels of the cached images that nothing holds (in the backend or here).
  size_t unusedBytes() const;
  // Drops everything, the parsed data of the director's purge included (tests).
  void clear();
  // On demand, an image file whose header tells its size (PNG) is decoded only when its pixels
  // are first needed (drawn): runs that never draw (the headless driver without screenshots)
  // skip the decoding. A file broken past its header is then logged and reported when drawn.
  void setDecodeOnDemand(bool on) { onDemand_ = on; }
  bool decodeOnDemand() const { return onDemand_; }
  size_t size() const { return textures_.size(); }
  // Bytes of pixels (and undecoded files) the cached textures hold here, backends' copies aside.
  // A trimmed image counts its stored part.
  size_t heldBytes() const;
  // Bytes of pixels handed to the backend (its own copies) of the cached textures and of those
  // still waiting to be released.
  size_t backendBytes() const;

  // Usage: the image files loaded while a tag is set are remembered under it (a scene's tag
  // gives the images that scene used), so that a later visit can prepare them.
  void setUsageTag(const std::string& tag) { tag_ = tag; }
  const std::string& usageTag() const { return tag_; }
  const std::vector<std::string>& usedUnder(const std::string& tag) const;
  // The tags something was loaded under, sorted.
  std::vector<std::string> usageTags() const;
  // Images known ahead to be loaded under a tag (a list made beside the asset pack), so that the
  // first visit of a scene in a process can be prepared too; clear() forgets them.
  void expectUsage(const std::string& tag, const std::vector<std::string>& files);
  // Prepares what earlier visits loaded under the tag and what is expected under it.
  void prepareUsedUnder(const std::string& tag);

  // Reads and decodes, on a worker thread, the image files among `files` that are not cached;
  // each finished image joins the cache at the end of a later frame (or at the next load) and
  // goes to the installed backend, which then holds its only copy. The frames meanwhile decode
  // nothing. The workers stay at most kMaxFinishedBytes of pixels ahead of the images handed
  // over, so a long list is not held decoded all at once beside the backend's copies. Does
  // nothing while images decode on demand (nothing would draw them).
  void prepare(const std::vector<std::string>& files);
  // Images prepared and not loaded since stop waiting outside the budget (a new scene begins:
  // what the last one was prepared for and did not load may go).
  void forgetPrepared();
  // Images load() had to decode itself so far (not prepared ahead, nor decoded on demand later).
  uint64_t decodedByLoads() const { return decodedByLoads_; }
  // Images asked for and not yet in the cache.
  size_t preparing() const;
  // Pixels decoded and waiting to be handed to the backend (the workers stop beyond
  // maxWaitingBytes(), so it exceeds that by at most one image per worker).
  size_t waitingBytes() const;
  static constexpr size_t maxWaitingBytes() { return kMaxFinishedBytes; }
  // Pixels a backend no longer needs: freed on a worker where there is one (giving a large image
  // back to the system costs about a millisecond for 8 MB).
  void discard(std::vector<uint8_t>& pixels);
  // Waits for the images being prepared and adds them, uploads begun in parts finished (tests,
  // benchmarks).
  void finishPreparing();

  // A frame hands prepared images to the backend within a budget: an image larger than what is
  // left of it is uploaded over several frames (the texture first, then bands of rows), drawable
  // once complete; a load or a draw of it completes it at once.
  static constexpr size_t uploadBytesPerFrame() { return kUploadBytesPerFrame; }
  // Bytes of released textures freed a frame (one larger goes alone; a backend's own frees of
  // textures let go before, such as a large image's tiles, come first).
  static constexpr size_t releaseBytesPerFrame() { return kReleaseBytesPerFrame; }
  // Textures whose upload in parts is not finished.
  size_t uploadsInParts() const;
  // Textures released and not freed yet.
  size_t waitingToBeFreed() const { return releasing_.size(); }
  // What the frames' texture work cost so far, as plain totals (a benchmark takes differences):
  // handing prepared images to the backend in the frame's hook (the backend splits its own part in
  // texturesUploadedOnThisThread) and freeing released textures.
  struct FrameWork {
    double uploadMs = 0, releaseMs = 0;
    uint64_t released = 0, releasedBytes = 0;
  };
  const FrameWork& frameWork() const { return work_; }
  ~TextureCache();

 private:
  TextureCache();
  struct Prepared {
    std::string name;
    Image image;  // the stored part
    PixelRect stored;
    int width, height;  // the whole image's (0: unreadable)
    uint64_t generation;
  };
  // Adds finished images to the cache (and the backend): all of them, the one named `only`, or
  // those within `maxBytes` of pixels (at least one when `atLeastOne`), in the order they
  // finished. Whole uploads, or with `inParts` (a frame's) queued for uploadInParts and nothing
  // taken while a worker holds the lock.
  void collectPrepared(size_t maxBytes = SIZE_MAX, const std::string* only = nullptr, bool atLeastOne = true,
                       bool inParts = false);
  // The frame's texture work: uploads within the budget, the unused budget's trim, releases.
  void frameStep();
  // Goes on with the uploads in parts, then starts those of finished images, within `maxBytes`
  // (beyond it only to create one texture larger than that). Returns the work done.
  size_t uploadInParts(size_t maxBytes);
  void finishUpload(Texture& texture);
  // A frame's upload work, in bytes copied (creating a texture counts as copying its size): about
  // 0.5-1.5 ms on the software backend. Less leaves a scene entered after a short menu visit
  // finishing the uploads in its build (the dance's 48 MB of images come 29 frames after the tap).
  static constexpr size_t kUploadBytesPerFrame = 4u << 20;
  std::deque<std::weak_ptr<Texture>> uploads_;  // uploads in parts, oldest first
  FrameWork work_;
  // A load of an image still being prepared: a queued job is taken back (the load decodes it),
  // one a worker decodes now is waited for.
  void claimPrepared(const std::string& file);
  void trimUnused();
  void workerLoop();
  using TextureMap = std::unordered_map<std::string, std::shared_ptr<Texture>>;
  // Textures a purge or the budget dropped go at the end of frames, a bounded number of bytes per
  // frame (freeing a texture on the software backend costs 0.1-0.5 ms a MB; one larger than the
  // bound goes alone); a load or a prepare of one still waiting takes it back.
  TextureMap::iterator releaseLater(TextureMap::iterator it);
  void releaseSome(size_t maxBytes);
  bool revive(const std::string& file);
  static constexpr size_t kReleaseBytesPerFrame = 2u << 20;
  TextureMap textures_;
  std::deque<std::shared_ptr<Texture>> releasing_;
  std::unordered_map<std::string, bool> reported_;  // names whose failure was logged
  bool onDemand_ = false;
  uint64_t loads_ = 0;
  uint64_t decodedByLoads_ = 0;
  bool trimDue_ = false;
  size_t unusedBudget_ = kDefaultUnusedBudget;
  // Of stored (trimmed) pixels. The images a scene will use are prepared ahead from its usage
  // list anyway; 24 MB keeps the windowed tour's peak near 135 MB, where 48 MB gave 160 MB for
  // fewer re-uploads.
  static constexpr size_t kDefaultUnusedBudget = 24u << 20;
  struct Usage {
    std::vector<std::string> names;  // in the order first loaded
    std::unordered_set<std::string> seen;
  };
  std::string tag_;
  std::unordered_map<std::string, Usage> usage_;
  std::unordered_map<std::string, Usage> expected_;
  // The worker: jobs (name, full path) in, decoded images out; a clear() moves to a new
  // generation, whose collector ignores what the worker still finishes of the old one.
  mutable std::mutex prepareMutex_;
  WakeSignal prepareWake_;  // raised by the frames: see WakeSignal
  std::condition_variable prepareDone_;
  std::deque<std::pair<std::string, std::string>> jobs_;
  std::vector<Prepared> finished_;
  std::vector<std::vector<uint8_t>> discarded_;  // uploaded pixels the workers give back
  size_t finishedBytes_ = 0;  // pixels in finished_
  // Decoded pixels waiting for the backend beyond which the workers wait (a few frames' uploads).
  static constexpr size_t kMaxFinishedBytes = 16u << 20;
  size_t working_ = 0;
  std::unordered_set<std::string> inProgress_;  // names a worker decodes now
  uint64_t generation_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
  static constexpr int kWorkers = 3;
};

}  // namespace eng
