#pragma once
// The bucket of the sand boxes and the clay castles. Dragged empty over its pile it scoops it up;
// dragged full over the drop rectangle it tips out at the pour point (turned to -50 degrees), the
// load pours for 2 s, and 2.5 s later it flies back to where it was picked up.
#include <functional>

#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "game/games/outdoor/activity_view.h"

namespace outdoor::bucket {

constexpr int kEmpty = 255;  // the bucket's opacity is its load
constexpr int kFull = 254;
constexpr const char* kRestImage = "TQD_200621_V31SupadiShd.png";
constexpr const char* kHeldImage = "TQD_200621_V31Supadi.png";
constexpr const char* kLoadImage = "TQD_200621_V31SupadiIn.png";
constexpr eng::Vec2 kLoadAt{50, 70};
constexpr eng::Vec2 kToolOffset{-75, 0};
constexpr eng::Vec2 kProbeOffset{-150, 0};

bool IsFull(const eng::Sprite* bucket);

// Builds the bucket as v.tool[tool], parked with its resting image, and returns its load (the sand
// or clay inside it, shown once scooped).
eng::Sprite* Add(ActivityView& v, int tool);

// The drag row of one trip: the bucket held, its images and offsets, and the stage's move routine.
constexpr DragStep Row(int step, int tool, void (*moved)(ActivityView&, const DragStep&)) {
  return {.done = step,
          .held = step,
          .tool = tool,
          .heldImage = kHeldImage,
          .restImage = kRestImage,
          .toolOffset = kToolOffset,
          .probeOffset = kProbeOffset,
          .onMove = moved};
}

// One trip of the bucket, as a stage describes it on a move.
struct Trip {
  int tool = 0;                   // v.tool[tool] is the bucket
  int step = 0;                   // the done flag the pour sets
  eng::Sprite* load = nullptr;    // the sand or clay inside the bucket
  eng::Sprite* pile = nullptr;    // what an empty bucket scoops (once: a scooped pile is hidden)
  eng::Rect drop{};               // where a full bucket is poured
  eng::Vec2 pourPoint{};          // where it tips out
  eng::Node* receiver = nullptr;  // the burst plays here when the load is gone
  std::function<void()> pouring;  // the receiver starts filling (with the pour)
  std::function<void()> home;     // the bucket is back with its resting image
};

// A move of the held bucket: scoops or pours as its load and the probe say.
void Moved(ActivityView& v, Trip trip);

}  // namespace outdoor::bucket
