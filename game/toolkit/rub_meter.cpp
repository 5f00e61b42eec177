/*
 * Works on the scene's bar and looped sound by reference, so a bar built later is picked up; while
 * it is null, bar work is skipped and the percentage reads 0.
 */
#include "game/toolkit/rub_meter.h"

#include "engine/render/progress.h"
#include "game/shell/globals.h"
#include "game/toolkit/generator.h"

namespace {
constexpr int kFromTop = 3;
}  // namespace

RubMeter::Stroke RubMeter::rub(const char* sound, float amount) {
  Stroke s;
  s.soundStarted = sound_.start(sound);
  if (bar_) bar_->setPercentage(bar_->percentage() + amount);
  // Read after the rise: the stroke from 99 to 100 already reports full.
  s.full = full();
  return s;
}

float RubMeter::percent() const { return bar_ ? bar_->percentage() : 0; }

void RubMeter::enter(eng::Vec2 at, float delay, bool flag) {
  if (!bar_) return;
  Gen.ObjEntryEffect(bar_, at, kFromTop, 0.5f, delay, flag);
  bar_->setPercentage(0);
}

void RubMeter::leave() {
  if (bar_) Gen.ObjExitEffect(bar_, kFromTop, 0.5f, 0.5f, true);
}
