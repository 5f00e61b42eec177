#pragma once
// What the module reports to a host that traces it, through plain C entry points (the host loads
// the module with dlopen and finds them by name).

extern "C" {
// One hint shown ("move", "double-move", "scale", "arrow", "round", "jump") or removed ("clear"),
// with its points in world (design) coordinates as x, y pairs.
struct PlayDayHint {
  const char* kind;
  int tag;
  const float* points;
  int pointCount;
  float delay;
};
using PlayDayHintFn = void (*)(void* user, const PlayDayHint* hint);
// Reports every hint to fn (null stops the reports).
void PlayDay_SetHintObserver(PlayDayHintFn fn, void* user);
}
