#pragma once
// What the driver benchmarks share: a script of the source tree, and headless driver options on
// the build's module and asset pack with a data folder of the benchmark's own.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/host_options.h"

namespace benchdriver {

inline std::string readScript(const std::string& relativePath) {
  std::ifstream in(std::string(PLAYDAY_SOURCE_DIR) + "/" + relativePath);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string tourScript() { return readScript("tests/host/tour.script"); }

inline host::HostOptions headlessOptions(const std::string& dataFolderName) {
  host::HostOptions o;
  o.headless = true;
  o.modulePath = std::string(PLAYDAY_BIN_DIR) + "/libplayday_game.so";
  o.assetDir = PLAYDAY_ASSET_DIR;
  o.dataDir = (std::filesystem::temp_directory_path() / dataFolderName).string();
  return o;
}

}  // namespace benchdriver
