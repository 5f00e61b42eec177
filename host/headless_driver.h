#pragma once
// Running the game without a window or audio device on the virtual clock.
#include "host/host_options.h"

namespace host {

// Runs the module headless for options.headlessSeconds of game time; returns the exit code.
int runHeadless(const HostOptions& options);

}  // namespace host
