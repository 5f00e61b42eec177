#include "engine/core/files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

namespace eng {

namespace {
std::string gRoot = "assets";
Files::AssetObserver gObserver;
}  // namespace

void Files::setAssetRoot(const std::string& folder) { gRoot = folder; }
const std::string& Files::assetRoot() { return gRoot; }

std::string Files::fullPath(const std::string& name) {
  if (!name.empty() && name.front() == '/') return name;
  return (std::filesystem::path(gRoot) / name).string();
}

bool Files::exists(const std::string& name) {
  std::error_code ec;
  return std::filesystem::is_regular_file(fullPath(name), ec);
}

std::optional<std::vector<uint8_t>> Files::read(const std::string& name) {
  std::ifstream in(fullPath(name), std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<std::string> Files::readText(const std::string& name) {
  std::ifstream in(fullPath(name), std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Files::reportAsset(const std::string& name, bool ok) {
  if (gObserver) gObserver(name, ok);
}

void Files::setAssetObserver(AssetObserver obs) { gObserver = std::move(obs); }

}  // namespace eng
