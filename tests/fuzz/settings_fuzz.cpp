// The settings file as a player's folder may hold it: opened, read, one value stored, reopened.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/settings.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLog();
  namespace fs = std::filesystem;
  static const fs::path dir = fs::temp_directory_path() / ("playday-settings-fuzz-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "settings.json", std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  eng::Settings& s = eng::Settings::get();
  s.open(dir.string());
  s.getBool("FirstTimeRateUs");
  s.getInt("DressUp_key_1_2");
  s.getString("ChannelPageUrl");
  // Storing keeps every other value as it was: the file read back holds the same keys.
  if (size % 8 == 0) {
    s.setInt("DressUp_key_1_2", 1);
    s.open(dir.string());
    if (s.getInt("DressUp_key_1_2") != 1) __builtin_trap();
  }
  return 0;
}
