// The instruction hints of the element factory: an animated hand (or arrow, or ring) added to a
// parent with a known tag, parked off-screen until its action places it.
#include <array>

#include "engine/core/action.h"
#include "engine/render/sprite.h"
#include "game/toolkit/generator.h"
#include "game/shell/globals.h"
#include "game/toolkit/hint_rows.h"

using eng::Vec2;
namespace act = eng::act;

namespace {
// The hand moves at a constant speed on the hints that measure their legs.
constexpr float kHandSpeed = 600;

enum class Hint { Move, MoveTagged, DoubleMove, Scale, ScaleTagged, Arrow, Round, Jump };

struct HintLook {
  Hint hint;
  const char* kind;  // reported to the observer
  const char* image;
  Vec2 anchor;
  bool usesDelay;
};

constexpr std::array<HintLook, 8> kHintLooks{{
    {Hint::Move, "move", "Indication.png", {0.2f, 0.9f}, true},
    {Hint::MoveTagged, "move", "Indication.png", {0.1f, 0.9f}, false},
    {Hint::DoubleMove, "double-move", "Indication.png", {0.2f, 0.9f}, true},
    {Hint::Scale, "scale", "Indication.png", {0.1f, 0.9f}, true},
    {Hint::ScaleTagged, "scale", "Indication.png", {0.1f, 0.9f}, false},
    {Hint::Arrow, "arrow", "arrowHint.png", {0.5f, -0.2f}, true},
    {Hint::Round, "round", "QV_1902020_CMN_UT_RedRoundHint.png", {0.5f, 0.5f}, false},
    {Hint::Jump, "jump", "IndicationA.png", {0.5f, 1.0f}, true},
}};

const HintLook& lookOf(Hint h) {
  for (const HintLook& l : kHintLooks)
    if (l.hint == h) return l;
  return kHintLooks[0];
}

double legSeconds(Vec2 a, Vec2 b) { return a.distance(b) / kHandSpeed; }

// One round of the hint's loop, which then repeats forever.
eng::ActionPtr loopOf(Hint h, const std::vector<Vec2>& p) {
  switch (h) {
    case Hint::Move:
      return act::seq(act::place(p[0]), act::moveTo(0.8, p[1]), act::delay(0.3));
    case Hint::MoveTagged:
      return act::seq(act::place(p[0]), act::moveTo(legSeconds(p[0], p[1]), p[1]), act::delay(0.3));
    case Hint::DoubleMove:
      return act::seq(act::place(p[0]), act::delay(0.1), act::moveTo(legSeconds(p[0], p[1]), p[1]),
                      act::moveTo(legSeconds(p[1], p[2]), p[2]), act::delay(0.2));
    case Hint::Scale:
    case Hint::ScaleTagged:
      return act::seq(act::place(p[0]), act::scaleTo(0.3, 1.1f), act::scaleTo(0.3, 1.0f), act::delay(0.2));
    case Hint::Arrow:
      return act::seq(act::place(p[0]), act::moveBy(0.4, {0, -15}), act::moveBy(0.3, {0, 15}), act::delay(0.2));
    case Hint::Round:
      return act::seq(act::place(p[0]), act::scaleTo(0.3, 1.2f), act::scaleTo(0.3, 1.0f));
    case Hint::Jump:
      return act::seq(act::place(p[0]), act::jumpTo(0.4, p[0], 25, 2), act::delay(0.5));
  }
  return act::delay(0);
}

eng::ActionPtr actionOf(const HintLook& look, const std::vector<Vec2>& points, float delay) {
  eng::ActionPtr forever = act::repeatForever(loopOf(look.hint, points));
  if (look.hint == Hint::Arrow) return act::seq(act::delay(delay), act::fadeIn(0.2), std::move(forever));
  if (!look.usesDelay) return forever;
  return act::seq(act::delay(delay), std::move(forever));
}

// Every hint starts the same way: the sprite at z 100, scale 1, parked, anchored so that the
// fingertip sits on the hinted point, tagged, then its action.
eng::Sprite* startHint(const HintObserver& observer, eng::Node* parent, Hint hint, int tag, std::vector<Vec2> points,
                       float delay) {
  const HintLook& look = lookOf(hint);
  eng::Sprite* s = parent->addChild(eng::Sprite::create(look.image), kHintZ);
  s->setScale(1.0f);
  s->setPosition(kParkPosition);
  s->setAnchorPoint(look.anchor);
  s->setTag(tag);
  if (hint == Hint::Arrow) s->setOpacity(0);
  s->stopAllActions();
  s->runAction(actionOf(look, points, delay));
  if (observer) {
    HintReport r{look.kind, tag, {}, look.usesDelay ? delay : 0.0f, parent};
    for (Vec2 p : points) r.worldPoints.push_back(parent->convertToWorldSpace(p));
    observer(r);
  }
  return s;
}
}  // namespace

eng::Sprite* GeneratorClass2::SetMoveInstruction(eng::Node* parent, Vec2 from, Vec2 to, float delay) {
  return startHint(hintObserver_, parent, Hint::Move, kHintTag, {from, to}, delay);
}
eng::Sprite* GeneratorClass2::SetMoveInstruction(eng::Node* parent, Vec2 from, Vec2 to, int tag, float delay) {
  return startHint(hintObserver_, parent, Hint::MoveTagged, tag, {from, to}, delay);
}
eng::Sprite* GeneratorClass2::SetDoubleMoveInstruction(eng::Node* parent, Vec2 p1, Vec2 p2, Vec2 p3, float delay) {
  return startHint(hintObserver_, parent, Hint::DoubleMove, kHintTag, {p1, p2, p3}, delay);
}
eng::Sprite* GeneratorClass2::SetScaleInstruction(eng::Node* parent, Vec2 point, float delay) {
  return startHint(hintObserver_, parent, Hint::Scale, kHintTag, {point}, delay);
}
eng::Sprite* GeneratorClass2::SetScaleInstruction(eng::Node* parent, Vec2 point, int tag, float delay) {
  return startHint(hintObserver_, parent, Hint::ScaleTagged, tag, {point}, delay);
}
eng::Sprite* GeneratorClass2::SetArrowInstruction(eng::Node* parent, Vec2 point, int tag, float delay) {
  return startHint(hintObserver_, parent, Hint::Arrow, tag, {point}, delay);
}
eng::Sprite* GeneratorClass2::SetRoundInstruction(eng::Node* parent, Vec2 point, int tag, float delay) {
  return startHint(hintObserver_, parent, Hint::Round, tag, {point}, delay);
}
eng::Sprite* GeneratorClass2::SetJumpInstruction(eng::Node* parent, Vec2 point, float delay) {
  return startHint(hintObserver_, parent, Hint::Jump, kHintTag, {point}, delay);
}

void GeneratorClass2::ClearInstruction(eng::Node* parent) { ClearInstruction(parent, kHintTag); }

void GeneratorClass2::ClearInstruction(eng::Node* parent, int tag) {
  eng::Node* hint = parent->getChildByTag(tag);
  if (!hint) return;
  parent->removeChild(hint);
  if (hintObserver_) hintObserver_(HintReport{"clear", tag, {}, 0, parent});
}

void GeneratorClass2::show_indication(eng::Node* parent) {
  if (eng::Node* hint = parent->getChildByTag(kHintTag)) hint->setVisible(true);
}

void GeneratorClass2::hide_indication(eng::Node* parent) {
  if (eng::Node* hint = parent->getChildByTag(kHintTag)) hint->setVisible(false);
}

namespace hint {

void Show(eng::Node* parent, Kind kind, Vec2 a, Vec2 b, Vec2 c, float delay) {
  switch (kind) {
    case Kind::Move: Gen.SetMoveInstruction(parent, a, b, delay); break;
    case Kind::DoubleMove: Gen.SetDoubleMoveInstruction(parent, a, b, c, delay); break;
    case Kind::Scale: Gen.SetScaleInstruction(parent, a, delay); break;
    case Kind::None: break;
  }
}

void Clear(eng::Node* parent) { Gen.ClearInstruction(parent); }

}  // namespace hint
