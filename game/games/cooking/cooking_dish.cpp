#include "game/games/cooking/cooking_dish.h"

#include "game/games/cooking/food_dish.h"
#include "game/toolkit/tool_drag.h"

namespace cooking {

eng::Node* Dish::Pick(int k, eng::Vec2 touch) {
  const auto steps = Steps();
  if (k < 0 || k >= int(steps.size())) return nullptr;
  eng::Node* tool = Resolve(steps[k].tool);
  if (!tool || !tool->parent()) return nullptr;
  eng::Vec2 p = touch;
  if (tool->parent() != &scene_) p = tool->parent()->convertToNodeSpace(scene_.convertToWorldSpace(touch));
  return tool->boundingBox().containsPoint(p) ? tool : nullptr;
}

bool Dish::Reached(int k, const eng::Node* probe, const eng::Node* /*tool*/) {
  const Step& s = Steps()[k];
  if (s.target == kNoRef) return tooldrag::BoxMeetsRect(probe, s.targetRect);
  return tooldrag::BoxesMeet(probe, Resolve(s.target));
}

std::optional<eng::Vec2> Dish::Locate(Ref ref) {
  eng::Node* n = Resolve(ref);
  if (!n || !n->parent()) return std::nullopt;
  if (n->parent() == &scene_) return n->position();
  return scene_.convertToNodeSpace(n->parent()->convertToWorldSpace(n->position()));
}

}  // namespace cooking
