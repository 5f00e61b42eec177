/*
 * Passes hint reports from Gen to a plain C callback, flattening each report's points into x, y
 * floats.
 */
#include "game/shell/trace_entry.h"

#include <vector>

#include "game/shell/globals.h"
#include "game/toolkit/generator.h"

extern "C" void PlayDay_SetHintObserver(PlayDayHintFn fn, void* user) {
  if (!fn) {
    Gen.setHintObserver({});
    return;
  }
  Gen.setHintObserver([fn, user](const HintReport& r) {
    std::vector<float> xy;
    xy.reserve(r.worldPoints.size() * 2);
    for (eng::Vec2 p : r.worldPoints) {
      xy.push_back(p.x);
      xy.push_back(p.y);
    }
    // The pointers borrow from r and xy, so they hold only during the call to fn.
    const PlayDayHint hint{r.kind.c_str(), r.tag, xy.data(), static_cast<int>(r.worldPoints.size()), r.delay};
    fn(user, &hint);
  });
}
