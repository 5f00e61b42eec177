#pragma once
// What every fuzz target shares: the input as text, and the engine's log kept quiet (a broken
// input is logged by design; thousands of lines a second would only slow the run).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace fuzz {

inline void quietLog() {
  static const bool once = [] {
    eng::setLogSink([](eng::LogLevel, const std::string&) {});
    return true;
  }();
  (void)once;
}

inline std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }
inline std::vector<uint8_t> bytes(const uint8_t* data, size_t size) { return std::vector<uint8_t>(data, data + size); }

}  // namespace fuzz
