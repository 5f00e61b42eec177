#pragma once
// The renderer backend: draws a RenderQueue onto the current target (the window, an off-screen
// surface, or a render target), presents, reads pixels back and writes screenshots. Engine code
// outside engine/platform/ reaches the graphics library only through this interface.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_queue.h"

namespace eng {

class Texture;

// How design coordinates map onto target pixels: a design point p lands on the pixel
// ((p - origin) * scale), counted from the target's bottom-left corner.
struct Viewport {
  Vec2 origin;
  Vec2 scale{1, 1};
  // The whole design rectangle stretched over a target of w x h pixels (exact fit).
  static Viewport fit(Size design, int w, int h) {
    return {{0, 0}, {design.width > 0 ? w / design.width : 1, design.height > 0 ? h / design.height : 1}};
  }
};

// The three blend modes every backend offers; other factor pairs fall back to the nearest.
enum class BlendKind { Alpha, Additive, Premultiplied };
BlendKind nearestBlend(BlendFunc f);

// An RGBA8 image, rows top to bottom.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

using RenderTargetHandle = void*;

class Renderer {
 public:
  Renderer();
  virtual ~Renderer() = default;
  // Unique per backend object ever made: render targets made by a backend that was replaced
  // since are gone with it.
  uint64_t generation() const { return generation_; }

  // The backend in use. When none was installed, an off-screen software backend is created on
  // first use, so headless programs and tests can render without a display. Null only when that
  // cannot be made, or while the program exits.
  static Renderer* backend();
  // The backend if one exists, without creating one (for clean-up).
  static Renderer* installed();
  static void setBackend(std::unique_ptr<Renderer> backend);
  // Removes the backend (before the window or library it uses goes away).
  static void resetBackend();

  // Pixel size of the default target (window drawable or off-screen surface).
  virtual Size outputSize() = 0;
  // Off-screen backends change the size of their default target; windows follow the window.
  virtual bool resizeOutput(int /*w*/, int /*h*/) { return false; }
  // Starts a frame on the default target, cleared to `clear`.
  virtual void beginFrame(Color4B clear) = 0;
  // Draws the queue onto the current target; design coordinates mapped through `view`.
  virtual void submit(const RenderQueue& queue, const Viewport& view) = 0;
  void submit(const RenderQueue& queue, Size design) {
    const Size out = currentTargetSize();
    submit(queue, Viewport::fit(design, int(out.width), int(out.height)));
  }
  // Shows the frame (window backends); off-screen backends keep the pixels.
  virtual void present() = 0;
  // Hands a texture to the backend ahead of its first draw (backends that upload do it now, whole,
  // or finish an upload begun in parts).
  virtual void prepareTexture(Texture* /*texture*/) {}
  // Part of that upload, for frames that bound their upload work: creating the backend's texture,
  // then bands of rows, at most `maxBytes` of work now, in bytes copied (creation counts as
  // copying the texture's size: it clears that much memory). With `atLeastOneStep`, a step
  // larger than that alone (creating a texture larger than `maxBytes`) is done anyway. A texture
  // in parts is drawn only once complete: a draw of it, or prepareTexture, completes it at once. Returns the work done and
  // whether the texture is complete.
  struct UploadStep {
    size_t bytes = 0;
    bool complete = true;
  };
  virtual UploadStep prepareTexturePart(Texture* texture, size_t /*maxBytes*/, bool /*atLeastOneStep*/) {
    prepareTexture(texture);
    return {};
  }

  // Backends that store a large image as a grid of tiles (created, copied and freed a tile at a
  // time) take the tiles' side in pixels; 0 stores every image whole. Textures uploaded already
  // keep how they are stored.
  virtual void setTileSide(int /*side*/) {}
  static constexpr int kDefaultTileSide = 512;  // a tile of about 1 MB
  // A step of texture work (creating, copying, freeing) as it turned out, in bytes of a frame's
  // budget: its bytes, or what its time is worth when it took longer. Memory the process takes
  // afresh is cleared page by page at its first touch, and creating a texture there costs several
  // times its copy; counted by its time, such a step ends the frame's budget, since the next
  // would be as slow. `bytesPerMs` 0 counts the bytes only.
  size_t measuredWork(size_t bytes, double ms) const;
  void setWorkBytesPerMs(size_t bytesPerMs) { workBytesPerMs_ = bytesPerMs; }
  // A frame's 4 MB of upload work is then about 1.3 ms.
  static constexpr size_t kWorkBytesPerMs = 3u << 20;
  // Backends that free their textures over frames (a large image's tiles) free up to `maxBytes`
  // of those let go (at least one); returns the bytes freed. releasedBytes: what is left to free.
  virtual size_t freeReleased(size_t /*maxBytes*/) { return 0; }
  virtual size_t releasedBytes() const { return 0; }

  // Render targets: off-screen images of w x h pixels, transparent when created.
  virtual RenderTargetHandle createTarget(int w, int h) = 0;
  virtual void destroyTarget(RenderTargetHandle target) = 0;
  // Null selects the default target.
  virtual void setTarget(RenderTargetHandle target) = 0;
  virtual RenderTargetHandle currentTarget() const = 0;
  virtual Size currentTargetSize() = 0;
  // Fills the whole current target (no blending).
  virtual void clear(Color4B color) = 0;

  // Reads RGBA8 pixels of a target (null = default); x, y from its top-left corner.
  virtual bool readPixels(RenderTargetHandle target, int x, int y, int w, int h, uint8_t* rgbaOut) = 0;
  // Writes the default target as a PNG.
  bool saveScreenshot(const std::string& path);

 private:
  uint64_t generation_;
  size_t workBytesPerMs_ = kWorkBytesPerMs;
};

// The largest image the game takes: a side the renderers can draw, and a pixel count whose RGBA
// copy (64 MB) and decoding time stay small. Larger images are refused before they are decoded.
inline constexpr int kMaxImageSide = 8192;
inline constexpr size_t kMaxImagePixels = size_t(4096) * 4096;
bool imageSizeAllowed(int64_t width, int64_t height);
// Width and height from a PNG's header (signature, then the IHDR chunk); false for anything else.
bool pngHeaderSize(const std::vector<uint8_t>& bytes, int64_t& width, int64_t& height);

// ---- decoders the platform layer provides ----
// PNG or JPEG bytes (detected by content) to RGBA8; false with a reason in `error`. An image
// beyond the limits above is refused (from its header when it has one).
bool decodeImage(const std::vector<uint8_t>& bytes, Image& out, std::string* error = nullptr);
// How many images decodeImage decoded on the calling thread so far (frame statistics: a decode on
// the main thread is one inside a frame).
uint64_t imagesDecodedOnThisThread();
// Texture uploads the SDL backend made on the calling thread so far: how many textures it created,
// the bytes of pixels copied into them and the time both took, split into creating (allocating and
// clearing the backend's texture) and copying (frame statistics: an upload inside the director's
// step is backend work). Plain counters, always on.
struct UploadTally {
  uint64_t count = 0, bytes = 0;
  double ms = 0;
  double createMs = 0, copyMs = 0;
  uint64_t createdBytes = 0;
  uint64_t reused = 0;  // tiles that took a released tile's texture instead of creating one
};
UploadTally texturesUploadedOnThisThread();
bool writePng(const Image& image, const std::string& path);
// Renders one line of UTF-8 text in white with its alpha coverage; false when the font cannot be
// opened (the reason goes to `error`).
bool rasterizeText(const std::string& fontPath, int pixelSize, const std::string& text, Image& out,
                   std::string* error = nullptr);
// A TrueType font that the system has (for system-font labels); empty when none is found.
std::string systemFontPath(const std::string& preferredName);

namespace platform {
// The off-screen software backend (no display or GPU needed).
std::unique_ptr<Renderer> createSoftwareRenderer(int width, int height);
}

}  // namespace eng
