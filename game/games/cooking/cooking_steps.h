#pragma once
// The data a dish gives the cooking step machine: for each step how its tool is grabbed, how it
// is dragged and what it must reach, how the drop plays, how the tool goes home, and the hint
// that points at it. Nodes are named by small integer references that the dish resolves against
// its own elements and counters, so the tables stay plain constant data.
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/core/math.h"
#include "game/toolkit/hint_rows.h"

class FoodDish;

namespace cooking {

// An element reference; the dish maps it onto a node (or a point) at the time it is needed.
using Ref = int;
constexpr Ref kNoRef = -1;
// Where the held tool stood when it was grabbed (startPos).
constexpr Ref kStartPos = -2;

// A point: a fixed design point, or the position of a referenced element plus an offset.
struct Spot {
  Ref ref = kNoRef;
  eng::Vec2 at{};
  bool plusToolPos = false;  // x grows by ToolPosI5 (phone layout)
};
constexpr Spot Pt(float x, float y) { return {kNoRef, {x, y}, false}; }
// A point whose x moves with the phone layout's tool offset.
constexpr Spot PtT(float x, float y) { return {kNoRef, {x, y}, true}; }
constexpr Spot El(Ref r, float dx = 0, float dy = 0) { return {r, {dx, dy}, false}; }
// No point: the origin is never a spot of a dish.
constexpr Spot kNowhere{};

enum class Grab : uint8_t {
  Drag,     // the tool follows the finger until it meets the target or is released
  TapTool,  // a tap on the tool's box finishes the step at once
  TapRect,  // a tap inside a fixed rectangle finishes the step at once
};

enum class Shadow : uint8_t { Keep, Hide, Show };

constexpr int kKeepZ = std::numeric_limits<int>::min();

// How a tool looks while held or at rest.
struct Look {
  const char* texture = nullptr;  // null: keep the picture
  int z = kKeepZ;
  Shadow shadow = Shadow::Keep;
  bool tilts = false;  // held: turn to `tilt` degrees in 0.25 s
  float tilt = 0;
};

enum class AfterMove : uint8_t { Stay, Hide, Park, ParkHidden };

// One leg of a drop: an optional 0.5 s move (with an optional turn), then a reaction, then a pause
// before the next leg.
struct Leg {
  bool moves = false;
  double seconds = 0.5;
  Spot to{};
  bool turns = false;
  float turnTo = 0;
  AfterMove after = AfterMove::Stay;
  int reaction = 0;  // 0: none
  double hold = 0;
  bool scales = false;  // the tool also scales to `scaleTo` while it moves
  float scaleTo = 1;
};
constexpr Leg MoveLeg(Spot to, int reaction = 0, double hold = 0) {
  return {true, 0.5, to, false, 0, AfterMove::Stay, reaction, hold};
}
// A move that takes its own time (a slow squeeze along the bun).
constexpr Leg MoveLegFor(double seconds, Spot to, int reaction = 0, double hold = 0) {
  return {true, seconds, to, false, 0, AfterMove::Stay, reaction, hold};
}
constexpr Leg TurnLeg(Spot to, float degrees, int reaction = 0, double hold = 0) {
  return {true, 0.5, to, true, degrees, AfterMove::Stay, reaction, hold};
}
constexpr Leg ParkLeg(Spot to, AfterMove after, int reaction = 0) {
  return {true, 0.5, to, false, 0, after, reaction, 0};
}
// A move after which the tool stays where it went, hidden.
constexpr Leg HideLeg(Spot to, int reaction = 0) { return {true, 0.5, to, false, 0, AfterMove::Hide, reaction, 0}; }
// A move while the tool scales (food shrinking on its way to the girl).
constexpr Leg ScaleLeg(Spot to, float scale, int reaction = 0, double hold = 0) {
  return {true, 0.5, to, false, 0, AfterMove::Stay, reaction, hold, true, scale};
}
constexpr Leg WaitLeg(int reaction, double hold = 0) {
  return {false, 0, {}, false, 0, AfterMove::Stay, reaction, hold};
}

constexpr int kMaxLegs = 5;

// Where a released tool goes.
struct Home {
  bool toStart = true;  // startPos, else `spot`
  Spot spot{};
  bool stopActions = false;
  bool turnsBack = false;
  Look rest{};
  int reaction = 0;  // extra resting touches, run once the tool is home
};
constexpr Home StartHome(Look rest = {}, int reaction = 0, bool stopActions = false, bool turnsBack = false) {
  return {true, {}, stopActions, turnsBack, rest, reaction};
}
constexpr Home FixedHome(Spot spot, Look rest = {}) { return {false, spot, false, false, rest, 0}; }

struct Step {
  Grab grab = Grab::Drag;
  Ref tool = kNoRef;        // the tool (or tapped node); the dish may pick among several
  eng::Rect tapRect{};        // Grab::TapRect
  int tapReaction = 0;      // taps: runs at once
  bool tapSetsDone = true;  // false: a repeated tap whose reaction decides when the step is done
  bool savesStart = true;
  Look held{};
  int grabReaction = 0;     // extra held touches
  eng::Vec2 toolOffset{};     // the tool sits at the touch plus this
  eng::Vec2 probeOffset{};    // the probe sits at the touch plus this
  bool largeProbe = false;
  Ref target = kNoRef;      // node whose box must be met, or kNoRef for `targetRect`
  eng::Rect targetRect{};
  eng::Size targetAround{};  // non-zero: the target is a rectangle of this size centred on `targetAt`
  Spot targetAt{};
  int contactReaction = 0;  // runs at the moment of contact, before the legs
  Leg legs[kMaxLegs] = {};
  Spot burstAt = kNowhere;  // a completion burst after the last leg
  double allTouchSetAfter = -1;  // after the last leg; < 0: a reaction schedules it
  Home home{};
};

// The hint of a step (row k of a dish's hint table is step k's): the shared hint row, whose
// points are spots of the dish.
using Hint = hint::Row<FoodDish>;

// Where a hint's spot is now (FoodDish::Locate); the second adds the phone layout's tool offset.
std::optional<eng::Vec2> HintSpotAt(const FoodDish& scene, Ref ref);
std::optional<eng::Vec2> HintSpotAtPlusToolPos(const FoodDish& scene, Ref ref);

constexpr hint::Point<FoodDish> HintPoint(Spot s) {
  if (s.plusToolPos) return {HintSpotAtPlusToolPos, s.ref, s.at};
  if (s.ref == kNoRef) return {nullptr, 0, s.at};
  return {HintSpotAt, s.ref, s.at};
}
constexpr Hint MoveHint(Spot from, Spot to) { return {0, nullptr, hint::Kind::Move, HintPoint(from), HintPoint(to)}; }
constexpr Hint TapHint(Spot at) { return {0, nullptr, hint::Kind::Scale, HintPoint(at)}; }

}  // namespace cooking
