/*
 * Stateless helpers for one drag: the probes are made once for a frame, tool and probe then follow
 * each touch, a box test judges the drop, and the tool goes home while the probe is parked. The
 * probe carries the hit box, so a hit doesn't depend on the tool's own picture.
 */
#include "game/toolkit/tool_drag.h"

#include <utility>
#include <vector>

#include "engine/core/action.h"
#include "game/shell/globals.h"
#include "game/toolkit/generator.h"

namespace tooldrag {

void FollowFinger(eng::Node* tool, eng::Vec2 touch, eng::Vec2 toolOffset, eng::Node* probe,
                  eng::Vec2 probeOffset) {
  if (tool) tool->setPosition(touch + toolOffset);
  if (probe) probe->setPosition(touch + probeOffset);
}

Probes AddProbes(eng::Node* parent) {
  Probes p;
  p.small = Gen.GetSprite(parent, 1.0f, "CloseNormal.png", kParkPosition, -200);
  p.large = Gen.GetSprite(parent, 3.0f, "CloseNormal.png", kParkPosition, -200);
  return p;
}

bool BoxesMeet(const eng::Node* probe, const eng::Node* target) {
  if (!probe || !target) return false;
  if (probe->parent() == target->parent()) return probe->boundingBox().intersectsRect(target->boundingBox());
  return probe->worldBoundingBox().intersectsRect(target->worldBoundingBox());
}

bool BoxMeetsRect(const eng::Node* probe, const eng::Rect& target) {
  return probe && probe->boundingBox().intersectsRect(target);
}

void Park(eng::Node* node) {
  if (node) node->setPosition(kParkPosition);
}

eng::Action* SendHome(eng::Node* tool, HomeFlight flight) {
  if (!tool) return nullptr;
  // Must come before runAction, or it would also stop the flight started below.
  if (flight.stopActionsFirst) tool->stopAllActions();
  eng::ActionPtr move = eng::act::moveTo(kReturnSeconds, flight.home);
  if (flight.rotateBack) move = eng::act::together(std::move(move), eng::act::rotateTo(kReturnSeconds, 0));
  // The lambda keeps its own copy, because flight is gone by the time the move ends.
  auto rested = std::move(flight.rested);
  eng::Action* a = tool->runAction(eng::act::seq(std::move(move), eng::act::call([rested] {
    if (rested) rested();
  })));
  if (a) a->setTag(kReturnActionTag);
  return a;
}

}  // namespace tooldrag
