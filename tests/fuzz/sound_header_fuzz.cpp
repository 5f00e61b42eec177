// Sound file headers: the format by content and the playing time (WAV chunks, OGG pages, MP3 frames).
#include <cmath>

#include "engine/audio/sound_file.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLog();
  const std::vector<uint8_t> bytes = fuzz::bytes(data, size);
  eng::audio::sniffFormat(bytes);
  if (auto seconds = eng::audio::soundDuration(bytes); seconds && !(*seconds >= 0)) __builtin_trap();
  return 0;
}
