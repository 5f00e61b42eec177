// Finding a TrueType font the system has (every backend rasterises with it).
#include <filesystem>
#include <map>
#include <string>

#include "engine/render/renderer.h"

namespace eng {

namespace {
std::string findSystemFont(const std::string& preferredName) {
  namespace fs = std::filesystem;
  static const char* kKnown[] = {
      "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
  };
  std::error_code ec;
  if (!preferredName.empty() && fs::is_regular_file(preferredName, ec)) return preferredName;
  // A font whose file name contains the requested name (case as given), then the known ones,
  // then any TrueType file under the system folders.
  std::string anyFont, named;
  for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
    if (!fs::is_directory(root, ec)) continue;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (ec) break;
      const fs::path& p = it->path();
      if (p.extension() != ".ttf" && p.extension() != ".TTF") continue;
      if (anyFont.empty()) anyFont = p.string();
      if (named.empty() && !preferredName.empty() && p.filename().string().find(preferredName) != std::string::npos)
        named = p.string();
    }
  }
  if (!named.empty()) return named;
  for (const char* k : kKnown)
    if (fs::is_regular_file(k, ec)) return k;
  return anyFont;
}
}  // namespace

std::string systemFontPath(const std::string& preferredName) {
  static std::map<std::string, std::string> found;
  auto it = found.find(preferredName);
  if (it == found.end()) it = found.emplace(preferredName, findSystemFont(preferredName)).first;
  return it->second;
}

}  // namespace eng
