#pragma once
// The drag-step machine of the frames whose sub-levels are a fixed series of steps over done and
// held flags (doctor, outdoor). A sub-level hands it a Script: drag rows (a tool is picked, follows
// the finger with its probe and is tested against a target), tap rows (a tap on a tool or in an
// area) and a hint table. The machine does the rest the same way for every sub-level: the pick
// (only when every earlier step is done, this one is not and no action runs), the drag, the hit,
// the touch-end rule (one put-back per hold) and the put-back of a tool released short of its
// target. Frames differ only in where a tool goes home: to its panel slot (Home::Slot) or to
// where it was picked up (Home::SavedPosition).
//
// The scene type S names its state as the frames do: `probe`, `tool[k]`, `done[k]`, `held[k]`,
// `touchLock`, `returning`, `rubMeter`, `scheduleAllTouchSet(seconds)` and `AllTouchSet()`; with
// Home::Slot also `panel` and `slot[k]` (slot k is tool k's icon, a child of the panel), with
// Home::SavedPosition `savedPosition`.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/render/sprite.h"
#include "game/shell/globals.h"
#include "game/toolkit/generator.h"
#include "game/toolkit/hint_rows.h"
#include "game/toolkit/rub_meter.h"
#include "game/toolkit/tool_drag.h"

namespace steps {

// An area of the layer: `rect` moved by a located point (fixed when there is no locator), or the
// box of a node (when `node` is set).
template <class S>
struct Area {
  hint::Locator<S> at = nullptr;
  int arg = 0;
  eng::Rect rect{};
  eng::Node* (*node)(const S&) = nullptr;

  bool empty() const { return !node && !at && rect.size.width <= 0 && rect.size.height <= 0; }
  std::optional<eng::Rect> resolve(const S& s) const {
    if (!at) return rect;
    std::optional<eng::Vec2> p = at(s, arg);
    if (!p) return std::nullopt;
    return eng::Rect{p->x + rect.origin.x, p->y + rect.origin.y, rect.size.width, rect.size.height};
  }
  // Whether the probe's box meets the area.
  bool met(const S& s, const eng::Node* probe) const {
    if (node) return tooldrag::BoxesMeet(probe, node(s));
    if (empty()) return false;
    std::optional<eng::Rect> r = resolve(s);
    return r && tooldrag::BoxMeetsRect(probe, *r);
  }
  // Whether a touch (layer space) lies in the area.
  bool contains(const S& s, eng::Vec2 p) const {
    if (node) {
      const eng::Node* n = node(s);
      return n && n->boundingBox().containsPoint(p);
    }
    std::optional<eng::Rect> r = resolve(s);
    return r && r->containsPoint(p);
  }
};

template <class S>
constexpr Area<S> Rect(float x, float y, float w, float h) {
  return {nullptr, 0, {x, y, w, h}, nullptr};
}
// A w x h rectangle centred on a located point.
template <class S>
constexpr Area<S> Around(hint::Locator<S> at, int arg, float w, float h) {
  return {at, arg, {-w / 2, -h / 2, w, h}, nullptr};
}

// What a put-back does with a tool released before its step is done.
enum class Release : uint8_t {
  GoHome,  // it flies home (slot or saved position)
  Stay,    // it stays where it was released
};

template <class S>
struct DragRow;

// A rubbing tool: every move whose probe meets the row's target is a hit. The first hit starts the
// looped sound; each hit raises the scene's rub meter by `perHit`; the hit that fills it sets the
// done flag, stops the sound, parks the probe and runs the row's onHit (the step's end).
template <class S>
struct Rubbing {
  const char* sound = nullptr;
  float perHit = 1;
  void (*started)(S&, const DragRow<S>&) = nullptr;  // with the sound: particles, a frame animation
  void (*hit)(S&, const DragRow<S>&) = nullptr;      // each hit: the worked layer changes
};

// A step whose tool is picked, dragged and tested against a target.
template <class S>
struct DragRow {
  int done = 0;  // the done flag the step sets
  int held = 0;  // the held flag of its tool
  int tool = 0;  // tool[tool]; with Home::Slot also slot[tool]
  // Further pick condition (null: none) besides earlier steps done, this one not, not held.
  bool (*canPick)(const S&) = nullptr;
  const char* heldImage = nullptr;  // the tool's image while held (null: unchanged)
  const char* restImage = nullptr;  // its image once home again after a put-back (null: unchanged)
  // Extra work of the pick, once the tool is held (a shadow hidden).
  void (*onPick)(S&, const DragRow&) = nullptr;
  eng::Vec2 toolOffset{};           // the tool sits at the touch plus this
  eng::Vec2 probeOffset{};          // the probe sits at the touch plus this
  // Met by the probe on a move: the done flag is set, the probe parked and onHit runs.
  Area<S> target{};
  void (*onHit)(S&, const DragRow&) = nullptr;
  // A rubbing tool (null: the first hit ends the step).
  const Rubbing<S>* rub = nullptr;
  // Runs on every move in place of the target test (steps with several targets).
  void (*onMove)(S&, const DragRow&) = nullptr;
  // Extra work of a put-back (a looped sound stopped, a shadow shown); may keep the tool in place.
  Release (*onRelease)(S&, const DragRow&) = nullptr;
  // Seconds from a put-back to AllTouchSet (0: at once).
  double readyAfterRelease = tooldrag::kReturnSeconds;
};

// A step done by a tap: on a tool (`tool` > 0: its box in layer space), inside `area`, or, with
// neither, anywhere (the routine then tells which of its nodes was hit from the touch point).
template <class S>
struct TapRow {
  int done = 0;                        // the step the tap belongs to
  bool (*canTap)(const S&) = nullptr;  // further condition (null: none)
  int tool = 0;
  Area<S> area{};
  void (*onTap)(S&, eng::Vec2 touch) = nullptr;
};

// What a sub-level hands the machine.
template <class S>
struct Script {
  std::span<const DragRow<S>> drags;
  std::span<const TapRow<S>> taps;
  std::span<const hint::Row<S>> hints;
  int firstStep = 1;  // the lowest done flag that counts as an earlier step
};

enum class Home { Slot, SavedPosition };

template <class S, Home H>
class StepMachine {
 public:
  explicit StepMachine(S& scene) : s_(scene) {}

  void setScript(Script<S> script) { script_ = script; }
  const Script<S>& script() const { return script_; }

  // Touch begin in layer space, after the frame's buttons. Returns whether a step took it.
  bool touchBegan(eng::Vec2 p) {
    if (s_.touchLock) return false;
    return pick(p) || tap(p);
  }

  void touchMoved(eng::Vec2 p) {
    const DragRow<S>* r = heldRow();
    if (!r) return;
    tooldrag::FollowFinger(s_.tool[r->tool], p, r->toolOffset, s_.probe, r->probeOffset);
    if (r->onMove) {
      r->onMove(s_, *r);
    } else if (r->target.met(s_, s_.probe) && (!r->rub || rubbed(*r))) {
      s_.done[r->done] = 1;
      tooldrag::Park(s_.probe);
      if (r->onHit) r->onHit(s_, *r);
    }
  }

  // One put-back per hold: only while input is locked and no put-back has started since the
  // last AllTouchSet.
  void touchEnded() {
    if (!s_.touchLock || s_.returning) return;
    s_.returning = 1;
    putBack();
  }

  // The tool held while its step is not done goes home; nothing when there is none.
  void putBack() {
    const DragRow<S>* r = heldRow();
    if (!r) return;
    s_.held[r->held] = 0;
    tooldrag::Park(s_.probe);
    if (r->rub) s_.rubMeter.stopSound();
    const Release release = r->onRelease ? r->onRelease(s_, *r) : Release::GoHome;
    if (release == Release::GoHome) sendHome(r->tool, {r->restImage, 255});
    if (r->readyAfterRelease > 0) {
      s_.scheduleAllTouchSet(r->readyAfterRelease);
    } else {
      s_.AllTouchSet();
    }
  }

  // How a tool looks once home: its image (null: unchanged) and, with Home::Slot, the opacity of
  // its slot (255 ready again, 128 used).
  struct Rest {
    const char* image = nullptr;
    int slotOpacity = 255;
  };
  // Flies tool k home in 0.5 s, then gives it its resting look and runs `then`. Home::Slot: to
  // its slot's place on screen, where it is parked and the slot shown again (a tool without a
  // slot has no home and stays); Home::SavedPosition: to where it was picked up, turning back
  // upright on the way.
  void sendHome(int k, Rest rest = {}, std::function<void()> then = {}) {
    eng::Sprite* t = s_.tool[k];
    tooldrag::HomeFlight flight;
    if constexpr (H == Home::Slot) {
      eng::Sprite* slot = s_.slot[k];
      if (!slot) {
        if (then) then();
        return;
      }
      flight.home = slotPosition(k);
      flight.rested = [t, slot, rest, then = std::move(then)] {
        tooldrag::Park(t);
        if (rest.image) t->setTexture(rest.image);
        slot->setVisible(true);
        slot->setOpacity(rest.slotOpacity);
        if (then) then();
      };
    } else {
      flight.home = s_.savedPosition;
      flight.rotateBack = true;
      flight.rested = [t, rest, then = std::move(then)] {
        if (rest.image) t->setTexture(rest.image);
        if (then) then();
      };
    }
    tooldrag::SendHome(t, std::move(flight));
  }

  // Slot k's place in layer space (panel space -> world -> layer).
  eng::Vec2 slotPosition(int k) const {
    return layer()->convertToNodeSpace(s_.panel->convertToWorldSpace(s_.slot[k]->position()));
  }

  // Shows the hint table's first matching row; returns whether a row matched.
  bool showHint(eng::Node* layer) const {
    return hint::ShowFirst(layer, s_, script_.hints, [this](int k) { return s_.done[k] != 0; }) != nullptr;
  }

  // The drag row whose tool is held while its step is not done.
  const DragRow<S>* heldRow() const {
    for (const DragRow<S>& r : script_.drags)
      if (s_.held[r.held] && !s_.done[r.done]) return &r;
    return nullptr;
  }

  bool earlierStepsDone(int step) const {
    for (int k = script_.firstStep; k < step; ++k)
      if (!s_.done[k]) return false;
    return true;
  }

 private:
  // One hit of a rubbing tool; true when it filled the meter (the sound is then stopped).
  bool rubbed(const DragRow<S>& r) {
    const RubMeter::Stroke stroke = s_.rubMeter.rub(r.rub->sound, r.rub->perHit);
    if (stroke.soundStarted && r.rub->started) r.rub->started(s_, r);
    if (r.rub->hit) r.rub->hit(s_, r);
    if (stroke.full) s_.rubMeter.stopSound();
    return stroke.full;
  }

  bool open(int step) const { return !s_.done[step] && earlierStepsDone(step); }

  bool pick(eng::Vec2 p) {
    for (const DragRow<S>& r : script_.drags) {
      if (s_.held[r.held] || !open(r.done) || (r.canPick && !r.canPick(s_))) continue;
      if (!picks(r, p)) continue;
      PlayEffect("Tap Button.mp3");
      Gen.ClearInstruction(layer());
      s_.held[r.held] = 1;
      s_.touchLock = true;
      eng::Sprite* t = s_.tool[r.tool];
      if constexpr (H == Home::Slot) {
        if (s_.slot[r.tool]) s_.slot[r.tool]->setVisible(false);
      } else {
        s_.savedPosition = t->position();
      }
      if (r.heldImage) t->setTexture(r.heldImage);
      t->setPosition(p);
      if (r.onPick) r.onPick(s_, r);
      return true;
    }
    return false;
  }

  // A panel tool is picked on its slot (panel space) or on itself where it was left on the scene;
  // a scene tool (or a panel frame's tool without a slot) on itself.
  bool picks(const DragRow<S>& r, eng::Vec2 p) const {
    const eng::Sprite* t = s_.tool[r.tool];
    if (!t) return false;
    if constexpr (H == Home::Slot) {
      const eng::Sprite* slot = s_.slot[r.tool];
      if (slot && slot->boundingBox().containsPoint(s_.panel->convertToNodeSpace(layer()->convertToWorldSpace(p))))
        return true;
    }
    return t->boundingBox().containsPoint(p);
  }

  bool tap(eng::Vec2 p) {
    for (const TapRow<S>& r : script_.taps) {
      if (!open(r.done) || (r.canTap && !r.canTap(s_))) continue;
      bool hit = true;
      if (r.tool > 0) {
        hit = s_.tool[r.tool] && s_.tool[r.tool]->boundingBox().containsPoint(p);
      } else if (!r.area.empty()) {
        hit = r.area.contains(s_, p);
      }
      if (!hit) continue;
      if (r.onTap) r.onTap(s_, p);
      return true;
    }
    return false;
  }

  eng::Node* layer() const { return &s_; }

  S& s_;
  Script<S> script_{};
};

}  // namespace steps
