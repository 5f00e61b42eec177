#include "engine/render/renderer.h"

#include "engine/core/log.h"

namespace eng {

namespace {
std::unique_ptr<Renderer>& slot() {
  static std::unique_ptr<Renderer> r;
  return r;
}
uint64_t gGenerations = 0;
}  // namespace

Renderer::Renderer() : generation_(++gGenerations) {}

Renderer* Renderer::backend() {
  auto& r = slot();
  if (!r) r = platform::createSoftwareRenderer(1024, 768);
  return r.get();
}

Renderer* Renderer::installed() { return slot().get(); }

void Renderer::setBackend(std::unique_ptr<Renderer> backend) { slot() = std::move(backend); }
void Renderer::resetBackend() { slot().reset(); }

BlendKind nearestBlend(BlendFunc f) {
  constexpr uint32_t kOne = 1;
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
  setTarget(previous);
  if (!read || !writePng(img, path)) {
    logError("screenshot: cannot write %s", path.c_str());
    return false;
  }
  return true;
}

}  // namespace eng
