#pragma once
// Dragging a tool onto a target, shared by the scenes whose tools are dragged (cooking, salon,
// doctor, outdoor): the tool and an invisible probe follow the finger, each at its own offset; a
// drop counts when the probe's box meets the target's box (a node or a fixed rectangle); a tool
// released short of its target flies home in 0.5 s.
#include <functional>

#include "engine/core/math.h"
#include "engine/core/node.h"

namespace eng {
class Sprite;
}

namespace tooldrag {

constexpr double kReturnSeconds = 0.5;
// Tag of the return action, so that a new grab can tell whether a tool is still flying home.
constexpr int kReturnActionTag = 0x7d0;

// Places the tool at touch + toolOffset and the probe at touch + probeOffset (either may be null).
void FollowFinger(eng::Node* tool, eng::Vec2 touch, eng::Vec2 toolOffset, eng::Node* probe,
                  eng::Vec2 probeOffset);

// Whether the probe's bounding box meets the target's. Nodes under the same parent are compared
// in that parent's space, others in world space.
bool BoxesMeet(const eng::Node* probe, const eng::Node* target);
// Whether the probe's bounding box meets a fixed rectangle in the probe's parent's space.
bool BoxMeetsRect(const eng::Node* probe, const eng::Rect& target);

// A frame's two invisible probes ("CloseNormal.png" at scale 1 and 3, parked, at z -200): the
// small one for the tools' tips, the large one for broad tools and taps.
struct Probes {
  eng::Sprite* small = nullptr;
  eng::Sprite* large = nullptr;
};
Probes AddProbes(eng::Node* parent);

// Moves the probe (and so its box) back to the parking position.
void Park(eng::Node* node);

struct HomeFlight {
  eng::Vec2 home;
  bool stopActionsFirst = false;  // tools that run a held animation (a tilting knife)
  bool rotateBack = false;        // tilted tools turn back to 0 on the way
  std::function<void()> rested;   // restores the resting look once home
};
// Flies the tool home in kReturnSeconds; returns the running action.
eng::Action* SendHome(eng::Node* tool, HomeFlight flight);

}  // namespace tooldrag
