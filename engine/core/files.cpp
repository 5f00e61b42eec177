#include "engine/core/files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>

#include "engine/core/log.h"

namespace eng {

namespace {
std::string gRoot = "assets";
Files::AssetObserver gObserver;

// One line per path and reason, however often a loader asks again.
template <class... Args>
void complainOnce(const std::string& path, const char* fmt, Args... args) {
  static std::mutex m;
  static std::set<std::string> told;
  {
    std::lock_guard<std::mutex> lock(m);
    if (!told.insert(path + '\n' + fmt).second) return;
  }
  logError(fmt, args...);
}

// The whole of a regular file; nullopt (with one line naming it) for a folder, a device, an
// unreadable file or a read that fails half-way. Missing files are the callers' to report.
template <class Bytes>
std::optional<Bytes> readWhole(const std::string& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) return std::nullopt;
  if (!std::filesystem::is_regular_file(status)) {
    complainOnce(path, "file %s is not a regular file; not read", path.c_str());
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    complainOnce(path, "file %s cannot be opened; not read", path.c_str());
    return std::nullopt;
  }
  Bytes out;
  char chunk[65536];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    out.insert(out.end(), chunk, chunk + in.gcount());
    if (in.eof()) break;
  }
  if (in.bad() || (!in.eof() && in.fail())) {
    complainOnce(path, "file %s cannot be read to its end; not read", path.c_str());
    return std::nullopt;
  }
  return out;
}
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
  return readWhole<std::vector<uint8_t>>(fullPath(name));
}

std::optional<std::string> Files::readText(const std::string& name) {
  return readWhole<std::string>(fullPath(name));
}

void Files::reportAsset(const std::string& name, bool ok) {
  if (gObserver) gObserver(name, ok);
}

void Files::setAssetObserver(AssetObserver obs) { gObserver = std::move(obs); }

}  // namespace eng
