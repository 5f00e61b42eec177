#pragma once
// The table of a spa sub-level (hands, feet): every step names where its tool is taken from, the
// offsets of the tool and the probe from the finger, what it works on, how each touch-move event
// changes the layers of a target, how the step ends and what follows. SpaLevel walks it.
#include <cstdint>
#include <span>

#include "engine/core/math.h"

namespace salon {

constexpr int kLimbs = 2;    // hands or legs
constexpr int kNails = 10;   // 1..5 on limb 1, 6..10 on limb 2
constexpr int kNailsPerLimb = kNails / kLimbs;
constexpr int kSlots = 6;    // slot buttons 1..6 of the pop-up's tool column
constexpr int kMaxTools = 10;

// Bit s of a slot mask (FollowUp::shrinkSlots, growSlots).
constexpr uint8_t kSlotBit(int s) { return static_cast<uint8_t>(1 << s); }

// Slot states are opacities.
constexpr int kSlotLocked = 100;
constexpr int kSlotUsed = 150;
constexpr int kSlotReady = 255;

// Layers over each close-up limb (a hand's soap is its mask layer).
enum LimbLayer : uint8_t { kNoLimbLayer, kDust, kSoapDirt, kMask, kWater, kBubbles, kLimbLayerCount };
// Layers over each nail.
enum NailLayer : uint8_t { kNoNailLayer, kLongNail, kOldPolish, kNailDirt, kFinalColour, kNailArt, kPaint,
                           kNailLayerCount };

enum class StepKind : uint8_t {
  Rub,    // works the layers of its targets until all are finished
  Pour,   // the bottle is tipped over the cotton pad once the probe meets it
  Place,  // the clipper is set on nail 1 once the probe meets it
  Clip,   // taps on the placed clipper clip the nails one by one
  Paint,  // a rub with the brush of the chosen colour
};

enum class Targets : uint8_t { None, Limbs, Nails, Pad, FirstNail };

// How one touch-move event changes a target: the target is worked on while `gate` is shown and
// `raise` (if any) is still below 250; `raise` goes up and `lower` goes down by `amount`. The target
// is finished when `raise` reaches 250 (it is then set to 255) or, without a raise, when `lower`
// reaches 5 (it is then hidden); the gate is hidden when the target is finished.
struct LayerRule {
  uint8_t gate = 0;
  uint8_t raise = 0;
  uint8_t lower = 0;
  int amount = 0;
};

// What a finished limb does with its water particles.
enum class LimbFx : uint8_t { None, ShowWater, HideWater };
// What the tool starts together with its looped sound.
enum class ToolFx : uint8_t { None, Shower, BrushFrames, Bubbles };
// What moves the cotton pad when a step's follow-up runs.
enum class PadMove : uint8_t { None, Enter, Leave };

// Runs 0.5 s after the tool of a finished step is back.
struct FollowUp {
  int readySlot = 0;        // slot set ready (255); 0 none
  uint8_t shrinkSlots = 0;  // bit s: slot s shrinks away
  uint8_t growSlots = 0;    // bit s: slot s grows in
  float touchDelay = 1.0f;  // AllTouchSet after
  float barDelay = -1;      // progress bar enters after; < 0: it does not
  PadMove pad = PadMove::None;
};

enum class HintFrom : uint8_t {
  Slot,     // on the pop-up, from the step's slot to its first unfinished limb
  Point,    // on the scene, from `hintFrom` to the step's first unfinished target
  Pad,      // on the scene, from the cotton pad to the step's first unfinished target
  Clipper,  // on the scene, a tap on the clipper
};

struct SpaStep {
  int k = 0;                 // index of done[] and held[]
  StepKind kind = StepKind::Rub;
  int slot = 0;              // 1..6: taken from this slot; 0: picked up where it lies on the scene
  int tool = 0;              // index of the tool
  eng::Vec2 toolOffset{}, probeOffset{};
  Targets targets = Targets::None;
  LayerRule rule{};
  LimbFx limbFx = LimbFx::None;
  const char* sound = nullptr;
  ToolFx fx = ToolFx::None;
  int counterAfter = 0;      // stepCounter once the step ends
  bool returnToSlot = true;  // false: the tool comes to rest at `restAt`
  eng::Vec2 restAt{};
  bool rotateBack = false;   // the tool turns back to 0 degrees on the way
  FollowUp follow{};
  uint8_t reshowAtEnd = 0;   // limb layer shown again at opacity 0 on both limbs when the step ends
  HintFrom hint = HintFrom::Point;
  eng::Vec2 hintFrom{};
};

// The brush of a colour (plain polish or nail art).
struct PaintBrush {
  int tool = 0;
  eng::Vec2 toolOffset{}, probeOffset{};
  uint8_t layer = kPaint;
};

// The constants of a sub-level's special steps.
struct SpaConstants {
  // Opening: a tap on small limb 1 (hands) or in a fixed rectangle (feet).
  eng::Vec2 openHint{};
  eng::Vec2 restAt{};            // where the brush waits, (450, 450)
  // Pouring onto the pad.
  int padTool = -1;
  eng::Vec2 padAt{};
  eng::Vec2 bottleTipAt{};
  eng::Vec2 dropAt{};
  const char* dropFile = nullptr;
  // Placing the clipper on nail 1 and clipping.
  eng::Vec2 clipperPlacedAt{};
  const char* fallingNail = nullptr;  // "%i" = nail number on its limb
  float fallingNailDrop = 25;         // the piece starts this far below the nail point
  float clipperDx[kLimbs] = {10, 20};  // the clipper walks to (nail x + dx, nail y + dy + perNail x m)
  float clipperDy = -125;
  float clipperPerNail = 0;
  bool clipperTurnsHome = false;
  uint8_t clipEndShrinkSlots = 0;
  const char* nailColourFile = nullptr;  // "%i%i" = colour, nail number on its limb
  PaintBrush brushes[2];                  // [0] colours 1..5, [1] the nail-art colour
  int artColour = 0;                      // colour of the nail-art brush (0: none)
};

// The art of a sub-level's close-up, in drawing order.
struct SlotSpec {
  eng::Vec2 at;
  float scale;
  int opacity;
};
struct LimbLayerSpec {
  LimbLayer layer;
  const char* file;
  int opacity;
};
struct NailLayerSpec {
  NailLayer layer;
  const char* file;  // "%i" = nail on its limb
  int z;
  int opacity;
};

struct SpaTable {
  std::span<const SpaStep> steps;
  const SpaConstants* constants = nullptr;
};

}  // namespace salon
