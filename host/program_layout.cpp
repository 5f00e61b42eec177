/*
 * Finds the program's own folder and works out from it where the module and the pack lie. Each is
 * searched for separately, so one may come from the build tree and the other from the installed
 * place.
 */
#include "host/program_layout.h"

#include <unistd.h>

#include <array>
#include <climits>
#include <filesystem>

namespace host {

namespace fs = std::filesystem;

namespace {
bool isFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}
bool isPack(const fs::path& p) {
  std::error_code ec;
  // is_empty returns false on an error, so without the last test an unreadable folder would count
  // as a pack.
  return fs::is_directory(p, ec) && !fs::is_empty(p, ec) && !ec;
}
std::string pick(const fs::path& inBuildTree, const fs::path& installed, bool (*found)(const fs::path&), bool buildTree) {
  if (found(inBuildTree)) return inBuildTree.string();
  if (found(installed)) return installed.string();
  return (buildTree ? inBuildTree : installed).string();
}
}  // namespace

ProgramLayout layoutAround(const std::string& programFolder) {
  fs::path bin = fs::path(programFolder).lexically_normal();
  if (!bin.has_filename()) bin = bin.parent_path();  // "usr/bin/" names the folder bin
  const fs::path top = bin.parent_path();
  const bool buildTree = isFile(top / "CMakeCache.txt");
  ProgramLayout l;
  // With the default folders, a program in /usr/bin gets /usr/lib/playday/libplayday_game.so as
  // its installed candidate.
  l.moduleFile = pick(bin / kModuleFileName, (bin / kInstalledModuleDir / kModuleFileName).lexically_normal(), isFile,
                      buildTree);
  l.assetFolder = pick(top / "assets", (bin / kInstalledPackDir).lexically_normal(), isPack, buildTree);
  return l;
}

std::string programFolder() {
  std::array<char, PATH_MAX> buf{};
  // readlink adds no terminating zero, so the string is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return ".";
  return fs::path(std::string(buf.data(), static_cast<size_t>(n))).parent_path().string();
}

}  // namespace host
