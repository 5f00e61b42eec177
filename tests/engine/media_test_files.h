#pragma once
// Scratch asset folders and small sound files for the media tests.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "engine/core/files.h"

namespace media_test {

// A fresh folder under the system's temp folder, set as the asset root; removed afterwards.
class ScratchAssets {
 public:
  explicit ScratchAssets(const std::string& tag) : folder_(tag), dir_(folder_.path()) {
    previousRoot_ = eng::Files::assetRoot();
    eng::Files::setAssetRoot(dir_.string());
  }
  ~ScratchAssets() {
    eng::Files::setAssetRoot(previousRoot_);
  }
  ScratchAssets(const ScratchAssets&) = delete;
  ScratchAssets& operator=(const ScratchAssets&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  void write(const std::string& name, const std::string& bytes) const {
    const auto path = dir_ / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    write(name, std::string(bytes.begin(), bytes.end()));
  }

 private:
  test_support::TempFolder folder_;
  std::filesystem::path dir_;
  std::string previousRoot_;
};

inline void put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
inline void put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}

// A mono 16-bit RIFF WAV of `seconds` of a quiet square wave; an extra chunk before "data" checks
// that readers walk the chunk list.
inline std::vector<uint8_t> wavFile(double seconds, uint32_t rate = 22050) {
  const uint32_t samples = static_cast<uint32_t>(seconds * rate + 0.5);
  std::vector<uint8_t> b;
  const char* riff = "RIFF";
  b.insert(b.end(), riff, riff + 4);
  put32(b, 36 + 12 + samples * 2);
  for (const char* tag : {"WAVE", "fmt "}) b.insert(b.end(), tag, tag + 4);
  put32(b, 16);
  put16(b, 1);  // PCM
  put16(b, 1);  // mono
  put32(b, rate);
  put32(b, rate * 2);
  put16(b, 2);
  put16(b, 16);
  const char* list = "LIST";
  b.insert(b.end(), list, list + 4);
  put32(b, 3);  // odd size: padded to 4
  b.insert(b.end(), {'a', 'b', 'c', 0});
  const char* data = "data";
  b.insert(b.end(), data, data + 4);
  put32(b, samples * 2);
  for (uint32_t i = 0; i < samples; ++i) put16(b, (i / 50) % 2 ? 2000 : uint16_t(-2000));
  return b;
}

}  // namespace media_test
