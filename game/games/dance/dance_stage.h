#pragma once
// The disco stage: every element with its image, place and endless animation, as one table and
// one builder, plus the four radial-wipe light patterns.
#include <vector>

#include "engine/core/action.h"
#include "engine/core/math.h"
#include "engine/core/node.h"

namespace dance {

// Endless animations of stage elements.
enum class Motion {
  None,
  Turn,          // turn by a in h s, by -2a in 2h s, by a in h s (h = halfTime)
  Slide,         // move by (a, 0) in 1 s, (-2a, 0) in 2 s, (a, 0) in 1 s
  SlideBack,     // move by (a, 0) in 1 s, (-a, 0) in 1 s
  Frames,        // frame images, `frameDelay` s each
  SpeakerBody,   // wait 0.5 s, scale to s + 0.1 in 0.3 s (elastic-out), to s in 0.2 s
  SpeakerCone,   // scale 0.85 in 0.2 s, elastic-out back to 1 in 0.3 s, wait 0.5 s
  FloorSpeaker,  // scale 0.95 in 0.3 s (elastic-out), 1.0 in 0.2 s, wait 0.5 s
  FrontCone,     // wait 3 s, then twice: 0.9 in 0.1 s, wait 0.4 s, elastic-out 1.0 in 0.2 s, wait 0.3 s
  Wipe,          // radial wipe pattern `pattern`
};

// Where an element goes: on the layer or on an earlier element.
constexpr int kOnLayer = -1;

enum class Place { At, ParentCentre, Wall };

struct Element {
  const char* file;
  int parent;          // index of an earlier element, or kOnLayer
  Place place;
  float x, y;          // Place::At: position in the parent
  float scale;
  float anchorX, anchorY;  // < 0: default anchor
  bool flipX;
  Motion motion;
  float a;             // angle or distance of Turn / Slide motions; base scale of SpeakerBody
  float halfTime;      // Turn
  int pattern;         // Wipe: 1..4; Frames: index into the frame lists
  bool reversed;       // Wipe direction
};

// The stage in creation order: what comes before the corner buttons, what comes between them and
// the dancers, and what comes after the dancers.
const std::vector<Element>& StageBack();
const std::vector<Element>& StageMiddle();
const std::vector<Element>& StageFront();
// Index, in StageFront(), of the front speaker (the pose buttons are its children).
int FrontSpeakerIndex();

// The radial-wipe pattern (1..4) as a repeat-forever action for a progress timer.
eng::ActionPtr WipePattern(int pattern);
// Length of one cycle of a wipe pattern.
double WipeCycleSeconds(int pattern);

// Builds the elements on the layer; returns the nodes in table order.
std::vector<eng::Node*> Build(eng::Node* layer, const std::vector<Element>& table);

}  // namespace dance
