#pragma once
// Command line of the playday program.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/window.h"

namespace host {

struct HostOptions {
  bool noAds = false;
  std::string assetDir;  // empty: the program's own pack (build/assets, or share/playday installed)
  std::string dataDir;   // empty: the per-user data folder
  std::optional<uint32_t> seed;
  eng::platform::WindowOptions window;
  bool headless = false;
  double headlessSeconds = 10;
  std::string screenshot;  // headless: the last frame as a PNG
  std::string modulePath;  // empty: the program's own module (beside it, or in lib/playday installed)
  bool help = false;
  // Driver: the script ("-": standard input; empty: headless, just run headlessSeconds; a window
  // plays the game) and the trace ("-": standard output; empty: none). Without --headless the
  // script is replayed in a window.
  std::string script;
  std::string trace;
  // Headless driver: after the script, the images each scene loaded, as an image usage list.
  std::string imageUsage;
  // Desktop: write the session as a driver script.
  std::string record;
  // A script replayed in a window: its frame figures ("-": standard error; empty: none), and how
  // many times it runs in the one process and window.
  std::string stats;
  int repeat = 1;
  // A window replay keeps to the frame interval (real time) unless told to run as fast as it
  // draws.
  bool fast = false;
};

// False with a message in `error` for an unknown option or a malformed value.
bool parseHostOptions(const std::vector<std::string>& args, HostOptions& out, std::string* error);
std::string usage();
// The asset pack of the running program: <build>/assets in a build tree, <prefix>/share/playday
// installed.
std::string defaultAssetDir();

}  // namespace host
