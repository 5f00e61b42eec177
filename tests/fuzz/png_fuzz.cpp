// Image files as the texture cache and the particle loader decode them.
#include "engine/render/renderer.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLog();
  const std::vector<uint8_t> bytes = fuzz::bytes(data, size);
  eng::Image img;
  if (eng::decodeImage(bytes, img)) {
    if (!eng::imageSizeAllowed(img.width, img.height) || img.rgba.size() != size_t(img.width) * img.height * 4) __builtin_trap();
  }
  return 0;
}
