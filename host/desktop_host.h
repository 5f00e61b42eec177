#pragma once
#include "host/host_options.h"

namespace host {

// Opens the window, runs the module under the simulated host until the window closes or the
// game ends; returns the exit code.
int runDesktop(const HostOptions& options);

}  // namespace host
