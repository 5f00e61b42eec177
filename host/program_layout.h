#pragma once
// Where the program finds its game module and asset pack: relative to its own file, so that it runs
// alike from the build tree, from an install prefix and from the Debian package.
//   build tree  <build>/bin/playday    <build>/bin/libplayday_game.so            <build>/assets
//   installed   <prefix>/bin/playday   <prefix>/lib/playday/libplayday_game.so   <prefix>/share/playday
#include <string>

namespace host {

// The installed folders relative to the program's folder; the build passes the ones its install
// rules use.
#ifdef PLAYDAY_INSTALLED_MODULE_DIR
inline constexpr const char* kInstalledModuleDir = PLAYDAY_INSTALLED_MODULE_DIR;
#else
inline constexpr const char* kInstalledModuleDir = "../lib/playday";
#endif
#ifdef PLAYDAY_INSTALLED_PACK_DIR
inline constexpr const char* kInstalledPackDir = PLAYDAY_INSTALLED_PACK_DIR;
#else
inline constexpr const char* kInstalledPackDir = "../share/playday";
#endif
inline constexpr const char* kModuleFileName = "libplayday_game.so";
// The name of the menu entry and the icon; the window carries it as its class (X11) or app id
// (Wayland) so that the desktop shows the running game with the entry's icon.
#ifdef PLAYDAY_APP_ID
inline constexpr const char* kAppId = PLAYDAY_APP_ID;
#else
inline constexpr const char* kAppId = "io.github.playday.PlayDay";
#endif

struct ProgramLayout {
  std::string moduleFile;
  std::string assetFolder;
};

// The layout around a program in `programFolder`: the module and the pack each where they are found,
// the build tree's place first. One found in neither place is expected where the folder's kind puts
// it (a build tree has CMakeCache.txt beside bin/), so that a message names the right place.
ProgramLayout layoutAround(const std::string& programFolder);

// The folder of the running program (from /proc/self/exe); "." when it cannot be read.
std::string programFolder();

}  // namespace host
