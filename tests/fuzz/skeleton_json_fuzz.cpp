// Skeleton JSON against a small atlas: bones, slots, skins, meshes and every animation timeline.
#include "engine/skeleton/atlas.h"
#include "engine/skeleton/skeleton_json.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLog();
  static const auto atlas = [] {
    auto a = std::make_shared<eng::skel::Atlas>();
    a->parse("\nfigure.png\nsize: 64,64\nbox\n  xy: 0, 0\n  size: 16, 16\n", "fuzz.atlas", {});
    return a;
  }();
  eng::skel::parseSkeleton(fuzz::text(data, size), "fuzz.json", atlas, 1);
  return 0;
}
