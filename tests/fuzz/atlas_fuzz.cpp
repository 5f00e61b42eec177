// Texture atlas text: pages, regions and their numbers.
#include "engine/skeleton/atlas.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLog();
  eng::skel::Atlas atlas;
  atlas.parse(fuzz::text(data, size), "fuzz.atlas", {});
  atlas.findRegion("box");
  return 0;
}
