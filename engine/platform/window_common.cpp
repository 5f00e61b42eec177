// What the desktop window and the browser page share: the window options and the fixed-step
// accounting of the frame loop.
#include <algorithm>
#include <cstdio>

#include "engine/platform/window.h"

namespace eng::platform {

// Applies recognised flags to options the caller has already filled in, and separately turns
// elapsed time into a count of fixed steps. Unrecognised arguments are skipped, and flags read
// before a bad size stay applied.
bool parseWindowOptions(const std::vector<std::string>& args, WindowOptions& out, std::string* error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--fullscreen") {
      out.fullscreen = true;
    } else if (a == "--portrait") {
      out.portrait = true;
    } else if (a == "--window") {
      int w = 0, h = 0;
      char tail = 0;
      // The trailing %c catches leftovers: "800x600" converts two items and passes, "800x600p"
      // converts three and is refused.
      if (i + 1 >= args.size() || std::sscanf(args[i + 1].c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w <= 0 ||
          h <= 0) {
        if (error) *error = "--window needs a size like 1024x768";
        return false;
      }
      out.width = w;
      out.height = h;
      ++i;
    }
  }
  return true;
}

int stepsForFrame(double& accumulated, double elapsed, const LoopOptions& o) {
  accumulated += std::max(0.0, elapsed);
  int steps = 0;
  while (accumulated >= o.step && steps < o.maxStepsPerFrame) {
    accumulated -= o.step;
    ++steps;
  }
  // At the cap the backlog shrinks to one step at most, so a long stall isn't replayed over later
  // frames.
  if (steps == o.maxStepsPerFrame) accumulated = std::min(accumulated, o.step);
  return steps;
}

}  // namespace eng::platform
