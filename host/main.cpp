// The desktop host: loads the game module beside itself and runs it in a window (or headless), or
// replays a driver script in either.
#include <cstdio>
#include <string>
#include <vector>

#include "host/desktop_host.h"
#include "host/headless_driver.h"
#include "host/host_options.h"
#include "host/host_session.h"
#include "host/window_replay.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  host::HostOptions options;
  std::string error;
  if (!host::parseHostOptions(args, options, &error)) {
    std::fprintf(stderr, "playday: %s\n%s", error.c_str(), host::usage().c_str());
    return 2;
  }
  if (options.help) {
    std::printf("%s", host::usage().c_str());
    return 0;
  }
  // Without its pack the game would only show black: stop before opening anything.
  if (!host::checkAssetFolder(host::assetFolder(options), &error)) {
    std::fprintf(stderr, "playday: %s\n", error.c_str());
    return 1;
  }
  if (options.headless) return host::runHeadless(options);
  return options.script.empty() ? host::runDesktop(options) : host::runWindowScript(options);
}
