/*
 * Builds a dish's nodes from table rows and answers the questions the step machine asks about
 * them. Each built node can be filed under a numeric ref, and nearly everything else looks nodes
 * up by that ref. Tools may hang under the scene or under other nodes, so picking and locating
 * convert between the parent's space and the scene's. The tables of nodes and shadows hold plain
 * pointers and own nothing.
 */
#include "game/games/cooking/cooking_dish.h"

#include "engine/render/progress.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton_node.h"
#include "game/games/cooking/food_dish.h"
#include "game/shell/globals.h"
#include "game/toolkit/generator.h"
#include "game/toolkit/tool_drag.h"

using eng::Vec2;

namespace cooking {

// ---- building ----

eng::Node* Dish::BuildElement(const Element& e) {
  // A row naming a parent ref needs that parent to be kept already, so parents must come before
  // their children in the table.
  eng::Node* parent = e.parent == kNoRef ? static_cast<eng::Node*>(&scene_) : N(e.parent);
  // Used when the row asks for neither the centre nor a given point.
  Vec2 at = kParkPosition;
  if (e.place == Place::Centre) at = Gen.GetCenter(parent);
  // Some rows give x relative to the tool position: with x = 500 and a tool position of 100 the
  // node is placed at 400.
  if (e.place == Place::At) at = {e.at.x - (e.minusToolPos ? ToolPos() : 0), e.at.y};
  eng::Node* n = nullptr;
  if (e.kind == Kind::Sprite) {
    n = Gen.GetSprite(parent, e.scale, e.file, at, e.z);
  } else {
    eng::ProgressTimer* bar = e.kind == Kind::VerticalBar ? Gen.GetVerticalProgress(parent, e.scale, e.file, at)
                                                          : Gen.GetHorizontalProgress(parent, e.scale, e.file, at);
    // A zero midpoint counts as not given and leaves the bar as the generator made it.
    if (e.midpoint != Vec2{}) bar->setMidpoint(e.midpoint);
    bar->setPercentage(e.percent);
    bar->setLocalZOrder(e.z);
    n = bar;
  }
  if (e.anchored) n->setAnchorPoint(e.anchor);
  if (e.hidden) n->setVisible(false);
  if (e.opacity != 255) n->setOpacity(e.opacity);
  if (e.rotation != 0) n->setRotation(e.rotation);
  // The cast is unchecked, so only rows whose node really is an eng::Sprite may be mirrored.
  if (e.mirrored) static_cast<eng::Sprite*>(n)->setFlippedX(true);
  Keep(e.id, n);
  // The row itself describes the shadow; the tool it belongs to is its parent.
  if (e.shadow) KeepShadow(parent, n);
  return n;
}

void Dish::BuildElements(std::span<const Element> rows) {
  for (const Element& e : rows) BuildElement(e);
}

// Negative refs mean the node need not be found again. The table grows as needed with null in the
// gaps: keeping ref 5 in a table of three makes it six long, with 3 and 4 null. Keeping a ref
// again replaces its node.
void Dish::Keep(Ref ref, eng::Node* node) {
  if (ref < 0) return;
  if (std::size_t(ref) >= nodes_.size()) nodes_.resize(std::size_t(ref) + 1, nullptr);
  nodes_[std::size_t(ref)] = node;
}

void Dish::KeepShadow(eng::Node* tool, eng::Node* shadow) { shadows_.emplace_back(tool, shadow); }

// ---- accessors ----

eng::Node* Dish::N(Ref r) const { return r >= 0 && std::size_t(r) < nodes_.size() ? nodes_[std::size_t(r)] : nullptr; }
// This cast and the one in Bar are unchecked; the caller must know what kind of node the ref was
// built as.
eng::Sprite* Dish::S(Ref r) const { return static_cast<eng::Sprite*>(N(r)); }
eng::ProgressTimer* Dish::Bar(Ref r) const { return static_cast<eng::ProgressTimer*>(N(r)); }
Vec2 Dish::Centre(Ref r) const { return Gen.GetCenter(N(r)); }
// The ref must have been kept, because the node is used without a null test.
Vec2 Dish::Pos(Ref r) const { return N(r)->position(); }
float Dish::ToolPos() const { return float(ToolPosI5); }

void Dish::Ats(double delay) { scene_.ScheduleAllTouchSet(delay); }
void Dish::Burst(Vec2 at) { scene_.Burst(at); }
void Dish::BurstAt(Ref r) { scene_.Burst(Pos(r)); }

void Dish::Enter(Ref r, Vec2 at, int type, float duration, float delay, bool flag) {
  Gen.ObjEntryEffect(N(r), at, type, duration, delay, flag);
}
void Dish::Leave(Ref r, int type, float duration, float delay, bool flag) {
  Gen.ObjExitEffect(N(r), type, duration, delay, flag);
}

void Dish::GirlEats() {
  scene_.StopIdleLoop();
  eng::SkeletonNode* girl = scene_.girl();
  if (!girl) return;
  girl->setAnimation(1, "Eating_2", false);
  // The zero delay queues the looping part to start when Eating_2 ends.
  girl->addAnimation(1, "Eating_3", true, 0);
}

// ---- what the step machine asks ----

eng::Node* Dish::Resolve(Ref ref) { return N(ref); }

// A linear search that returns the first shadow recorded for the tool, or null if it has none.
eng::Node* Dish::ShadowOf(eng::Node* tool) {
  for (const auto& [owner, shadow] : shadows_)
    if (owner == tool) return shadow;
  return nullptr;
}

eng::Node* Dish::Pick(int k, Vec2 touch) {
  const auto steps = Steps();
  if (k < 0 || k >= int(steps.size())) return nullptr;
  eng::Node* tool = Resolve(steps[k].tool);
  // A node without a parent is no longer in the scene and cannot be picked up.
  if (!tool || !tool->parent()) return nullptr;
  Vec2 p = touch;
  // The touch comes in scene coordinates, but a bounding box is in its parent's space. For a tool
  // under another node the point goes through world space first.
  if (tool->parent() != &scene_) p = tool->parent()->convertToNodeSpace(scene_.convertToWorldSpace(touch));
  return tool->boundingBox().containsPoint(p) ? tool : nullptr;
}

// Tests the probe against one of three targets, in this order: a box around a located node, a
// fixed rectangle, or another node's box. k must be a valid step index.
bool Dish::Reached(int k, const eng::Node* probe, const eng::Node* /*tool*/) {
  const Step& s = Steps()[k];
  if (s.targetAround.width > 0) {
    const std::optional<Vec2> c = scene_.Locate(s.targetAt);
    const eng::Size size = s.targetAround;
    // The box is centred on the node: at (300, 200) with size 100 by 60 it starts at (250, 170). A
    // node that cannot be located counts as not reached.
    return c && tooldrag::BoxMeetsRect(probe, {c->x - size.width / 2, c->y - size.height / 2, size.width, size.height});
  }
  if (s.target == kNoRef) return tooldrag::BoxMeetsRect(probe, s.targetRect);
  return tooldrag::BoxesMeet(probe, Resolve(s.target));
}

// Gives the node's position in scene coordinates whatever its parent, or nothing when it is
// missing or detached.
std::optional<Vec2> Dish::Locate(Ref ref) {
  eng::Node* n = Resolve(ref);
  if (!n || !n->parent()) return std::nullopt;
  if (n->parent() == &scene_) return n->position();
  return scene_.convertToNodeSpace(n->parent()->convertToWorldSpace(n->position()));
}

}  // namespace cooking
