#pragma once
// A file name this test program has not used before. The engine logs a missing or broken file
// once per name for the whole run, so a test that looks for that line takes a name of its own
// each time it runs (repeated, or after another test that used the same file).
#include <string>

namespace test_support {

inline std::string freshName(const std::string& stem, const std::string& extension) {
  static int used = 0;
  return stem + "_" + std::to_string(++used) + extension;
}

}  // namespace test_support
