/*
 * Holds back an action until a button has been held long enough. Asking stores the action and
 * opens the gate, touches start or stop the hold, and the clock adds up the time and runs the
 * action. Hit tests use the stored screen size while drawing uses the size passed in, so both must
 * be the same for touches to match the picture.
 */
#include "host/parental_gate.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/render_queue.h"
#include "host/overlay_paint.h"

namespace host {

using eng::platform::TouchPhase;

// Clears any hold in progress, so time held for an earlier request doesn't count towards this one.
void ParentalGate::ask(const std::string& what, std::function<void()> pass) {
  open_ = true;
  holding_ = false;
  held_ = 0;
  what_ = what;
  pass_ = std::move(pass);
  eng::logInfo("host: parental gate for %s", what.c_str());
}

void ParentalGate::close() {
  open_ = false;
  holding_ = false;
  held_ = 0;
  pass_ = nullptr;
}

void ParentalGate::advance(double dt) {
  if (!open_ || !holding_) return;
  held_ += dt;
  // The small tolerance lets a sum of frame times that rounds to just under 3 still pass.
  if (held_ + 1e-9 < kHoldSeconds) return;
  // The action is moved out before closing, because close() clears it. Running it last leaves the
  // gate already shut, so an action that asks again opens a new gate that stays open.
  std::function<void()> pass = std::move(pass_);
  eng::logInfo("host: parental gate passed for %s", what_.c_str());
  close();
  if (pass) pass();
}

bool ParentalGate::touch(TouchPhase phase, eng::Vec2 p) {
  if (!open_) return false;
  const bool onButton = buttonRect(screen_).containsPoint(p);
  switch (phase) {
    case TouchPhase::Began:
      // Only a new touch can close the gate; a finger that slides onto the cancel button or off
      // the panel merely stops the hold.
      if (!panelRect(screen_).containsPoint(p) || cancelRect(screen_).containsPoint(p)) {
        eng::logInfo("host: parental gate closed for %s", what_.c_str());
        close();
        break;
      }
      holding_ = onButton;
      held_ = 0;
      break;
    case TouchPhase::Moved:
      // Sliding off stops the clock but keeps the time shown. Sliding back does not resume: a new
      // press is needed, and it starts from zero.
      if (!onButton) holding_ = false;
      break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
      holding_ = false;
      held_ = 0;
      break;
  }
  // The touch that closed the gate is also reported as taken, so the caller can keep it from the
  // game.
  return true;
}

eng::Rect ParentalGate::panelRect(eng::Size d) {
  // On a 1024 by 768 screen both caps apply, giving 640 by 380 with its corner at (192, 194).
  const float w = std::min(d.width * 0.8f, 640.0f), h = std::min(d.height * 0.6f, 380.0f);
  return {(d.width - w) * 0.5f, (d.height - h) * 0.5f, w, h};
}

// The hold button and the cancel button share the bottom row of the panel.
eng::Rect ParentalGate::buttonRect(eng::Size d) {
  const eng::Rect panel = panelRect(d);
  const float w = panel.size.width * 0.5f, h = 90;
  return {panel.minX() + 40, panel.minY() + 40, w, h};
}

eng::Rect ParentalGate::cancelRect(eng::Size d) {
  const eng::Rect panel = panelRect(d), hold = buttonRect(d);
  // With the 640-wide panel the hold button spans 232 to 552, so cancel runs from 582 to 792,
  // which leaves the same margin of 40 on the right.
  const float left = hold.maxX() + 30;
  return {left, hold.minY(), panel.maxX() - 40 - left, hold.size.height};
}

void ParentalGate::draw(eng::RenderQueue& queue, OverlayPainter& paint, eng::Size d) const {
  if (!open_) return;
  paint.fill(queue, {0, 0, d.width, d.height}, {0, 0, 0, 170});
  const eng::Rect panel = panelRect(d), button = buttonRect(d), cancel = cancelRect(d);
  paint.fill(queue, panel, {250, 250, 245, 255});
  paint.frame(queue, panel, 4, {60, 60, 90, 255});
  paint.text(queue, "For grown-ups", {panel.midX(), panel.maxY() - 50}, 34, {40, 40, 70, 255});
  paint.text(queue, what_, {panel.midX(), panel.maxY() - 105}, 24, {40, 40, 70, 255});
  paint.text(queue, "Hold the button for 3 seconds", {panel.midX(), panel.maxY() - 150}, 24, {40, 40, 70, 255});
  paint.fill(queue, button, {90, 150, 230, 255});
  const float progress = static_cast<float>(std::clamp(held_ / kHoldSeconds, 0.0, 1.0));
  paint.fill(queue, {button.minX(), button.minY(), button.size.width * progress, button.size.height},
             {40, 190, 90, 255});
  paint.text(queue, "Hold", {button.midX(), button.midY()}, 30, {255, 255, 255, 255});
  paint.fill(queue, cancel, {225, 90, 80, 255});
  paint.text(queue, "Cancel", {cancel.midX(), cancel.midY()}, 30, {255, 255, 255, 255});
}

}  // namespace host
