#pragma once
#include "host/host_options.h"

namespace host {

// Replays options.script in a window with the headless driver's interpreter: every frame steps the
// game by the same fixed 1/60 s and is drawn and presented at once, one frame per frame interval
// of real time (timed, vsync off: a display's refresh rate does not change the pace), or as fast
// as frames are made with options.fast. The script's times are game time as headless. The input of
// the window does not reach the game, so the run and its trace are the headless run's. Returns the
// exit code (the script's, or 1 when no window opens or it is closed before the end); with
// options.stats, writes the frame figures (host/frame_stats.h) there. options.repeat runs the script
// that many times, each on a new driver in the same window, stopping at the first failure; the
// peak memory is reset before each run, so each run's figure is its own.
int runWindowScript(const HostOptions& options);

}  // namespace host
