/*
 * Owns the backend in use and holds the helpers that are the same for each backend. The backend
 * lives in a function-local static, reached through slot() and guarded by gSlotGone during program
 * exit. Each construction takes a new generation number, by which holders of render targets notice
 * a replacement.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/log.h"

namespace eng {

namespace {
// Statics that outlive the backend (a render target kept for the whole run) may still ask for it
// while the program exits: once the slot is gone they get none.
bool gSlotGone = false;
struct Slot {
  std::unique_ptr<Renderer> renderer;
  ~Slot() {
    renderer.reset();
    gSlotGone = true;
  }
};
Slot& slot() {
  static Slot s;
  return s;
}
// Incremented before use, so the first backend gets 1 and a stored 0 matches none.
uint64_t gGenerations = 0;
}  // namespace

Renderer::Renderer() : generation_(++gGenerations) {}

size_t Renderer::measuredWork(size_t bytes, double ms) const {
  // Negative time counts as 0, and the cap keeps the cast to size_t in range. At the default rate,
  // 1 MB that took 2 ms counts as 6 MB.
  const double byTime = std::min(std::max(0.0, ms) * double(workBytesPerMs_), double(SIZE_MAX / 2));
  return std::max(bytes, size_t(byTime));
}

Renderer* Renderer::backend() {
  if (gSlotGone) return nullptr;
  auto& r = slot().renderer;
  if (!r) r = platform::createSoftwareRenderer(1024, 768);
  return r.get();
}

Renderer* Renderer::installed() { return gSlotGone ? nullptr : slot().renderer.get(); }

void Renderer::setBackend(std::unique_ptr<Renderer> backend) {
  if (!gSlotGone) slot().renderer = std::move(backend);
}
void Renderer::resetBackend() {
  if (!gSlotGone) slot().renderer.reset();
}

BlendKind nearestBlend(BlendFunc f) {
  constexpr uint32_t kOne = 1;
  // The destination factor is tested first, so {1, 1} is additive, not premultiplied.
  if (f.dst == kOne) return BlendKind::Additive;
  if (f.src == kOne) return BlendKind::Premultiplied;
  return BlendKind::Alpha;
}

bool Renderer::saveScreenshot(const std::string& path) {
  RenderTargetHandle previous = currentTarget();
  setTarget(nullptr);
  const Size s = outputSize();
  Image img;
  img.width = int(s.width);
  img.height = int(s.height);
  img.rgba.resize(size_t(img.width) * img.height * 4);
  const bool read = readPixels(nullptr, 0, 0, img.width, img.height, img.rgba.data());
  // Restored before the result is checked, so a failed read leaves the caller's target selected
  // too.
  setTarget(previous);
  if (!read || !writePng(img, path)) {
    logError("screenshot: cannot write %s", path.c_str());
    return false;
  }
  return true;
}

}  // namespace eng
