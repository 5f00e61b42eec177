// The instruction hints of the element factory: an animated hand (or arrow, or ring) added to a
// parent with a known tag, parked off-screen until its action places it.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/core/action.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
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

// A hint's sprite: the points and the delay of the hint it shows, which its chain reads as it
// runs, so that one sprite and its chain serve hint after hint of their kind.
class HintSprite : public eng::Sprite {
 public:
  explicit HintSprite(Hint h) : hint(h) {}
  const Hint hint;
  std::array<Vec2, 3> points{};
  float delay = 0;
  eng::Action* chain = nullptr;  // its running chain
};

const HintSprite& hintOf(const eng::Node* n) { return *static_cast<const HintSprite*>(n); }

// The parts of a hint's chain that read its sprite's hint when they start: the first wait, the
// placing at a point, a move to a point (in fixed seconds, or at the hand's speed from where the
// leg starts) and a jump on the spot.
class HintDelay : public eng::IntervalAction {
 public:
  HintDelay() : IntervalAction(0) {}
  void start(eng::Node* t) override {
    IntervalAction::start(t);
    duration_ = std::max(0.0, double(hintOf(t).delay));
  }
  void update(float) override {}
};

class HintPlace : public eng::InstantAction {
 public:
  explicit HintPlace(int point) : point_(point) {}
  void execute() override { target_->setPosition(hintOf(target_).points[point_]); }

 private:
  int point_;
};

class HintMoveTo : public eng::IntervalAction {
 public:
  // seconds < 0: the leg from point `from` at the hand's speed.
  HintMoveTo(int point, double seconds, int from = 0) : IntervalAction(0), point_(point), from_(from), seconds_(seconds) {}
  void start(eng::Node* t) override {
    IntervalAction::start(t);
    const HintSprite& h = hintOf(t);
    to_ = h.points[point_];
    duration_ = seconds_ >= 0 ? seconds_ : legSeconds(h.points[from_], to_);
    start_ = t->position();
  }
  void update(float t) override { target_->setPosition(start_ + (to_ - start_) * t); }

 private:
  int point_, from_;
  double seconds_;
  Vec2 start_, to_;
};

class HintJump : public eng::JumpBy {
 public:
  HintJump() : JumpBy(0.4, {}, 25, 2) {}
  void start(eng::Node* t) override {
    JumpBy::start(t);
    by_ = hintOf(t).points[0] - t->position();
  }
};

// One round of the hint's loop, which then repeats forever.
eng::ActionPtr loopOf(Hint h) {
  using HintMove = HintMoveTo;
  constexpr double kAtHandSpeed = -1;
  switch (h) {
    case Hint::Move:
      return act::seq(std::make_unique<HintPlace>(0), std::make_unique<HintMove>(1, 0.8), act::delay(0.3));
    case Hint::MoveTagged:
      return act::seq(std::make_unique<HintPlace>(0), std::make_unique<HintMove>(1, kAtHandSpeed, 0), act::delay(0.3));
    case Hint::DoubleMove:
      return act::seq(std::make_unique<HintPlace>(0), act::delay(0.1), std::make_unique<HintMove>(1, kAtHandSpeed, 0),
                      std::make_unique<HintMove>(2, kAtHandSpeed, 1), act::delay(0.2));
    case Hint::Scale:
    case Hint::ScaleTagged:
      return act::seq(std::make_unique<HintPlace>(0), act::scaleTo(0.3, 1.1f), act::scaleTo(0.3, 1.0f), act::delay(0.2));
    case Hint::Arrow:
      return act::seq(std::make_unique<HintPlace>(0), act::moveBy(0.4, {0, -15}), act::moveBy(0.3, {0, 15}),
                      act::delay(0.2));
    case Hint::Round:
      return act::seq(std::make_unique<HintPlace>(0), act::scaleTo(0.3, 1.2f), act::scaleTo(0.3, 1.0f));
    case Hint::Jump:
      return act::seq(std::make_unique<HintPlace>(0), std::make_unique<HintJump>(), act::delay(0.5));
  }
  return act::delay(0);
}

eng::ActionPtr chainOf(const HintLook& look) {
  eng::ActionPtr forever = act::repeatForever(loopOf(look.hint));
  if (look.hint == Hint::Arrow) return act::seq(std::make_unique<HintDelay>(), act::fadeIn(0.2), std::move(forever));
  if (!look.usesDelay) return forever;
  return act::seq(std::make_unique<HintDelay>(), std::move(forever));
}

// Hints cleared wait here with their chains for the next hint of their kind (a hint that starts
// then allocates nothing). Never destroyed with the program's statics: a few small sprites.
struct SpareHint {
  std::unique_ptr<HintSprite> sprite;
  eng::ActionPtr chain;
};
constexpr size_t kMaxSpareHints = 16;
std::vector<SpareHint>& spareHints() {
  static auto* spares = [] {
    auto* v = new std::vector<SpareHint>;
    v->reserve(kMaxSpareHints);
    return v;
  }();
  return *spares;
}

SpareHint newSpare(const HintLook& look) {
  SpareHint h{std::make_unique<HintSprite>(look.hint), chainOf(look)};
  h.sprite->setTexture(look.image);
  return h;
}

SpareHint takeSpare(const HintLook& look) {
  std::vector<SpareHint>& spares = spareHints();
  for (auto it = spares.begin(); it != spares.end(); ++it) {
    if (it->sprite->hint != look.hint) continue;
    SpareHint h = std::move(*it);
    spares.erase(it);
    return h;
  }
  return newSpare(look);
}

// A cleared hint keeps its sprite and chain for the next one; false when it is not a hint's
// sprite, its chain no longer runs or enough wait.
bool keepAsSpare(eng::Node* parent, eng::Node* node) {
  auto* hint = dynamic_cast<HintSprite*>(node);
  if (!hint || spareHints().size() >= kMaxSpareHints) return false;
  eng::ActionPtr chain = hint->takeAction(hint->chain);
  if (!chain) return false;
  std::unique_ptr<eng::Node> owned = parent->detachChild(hint);
  owned->cleanup();
  hint->chain = nullptr;
  owned.release();
  spareHints().push_back({std::unique_ptr<HintSprite>(hint), std::move(chain)});
  return true;
}

// Every hint starts the same way: the sprite at z 100, scale 1, parked, anchored so that the
// fingertip sits on the hinted point, tagged, then its action.
eng::Sprite* startHint(const HintObserver& observer, eng::Node* parent, Hint hint, int tag,
                       std::initializer_list<Vec2> points, float delay) {
  const HintLook& look = lookOf(hint);
  SpareHint h = takeSpare(look);
  std::copy(points.begin(), points.end(), h.sprite->points.begin());
  h.sprite->delay = delay;
  HintSprite* s = parent->addChild(std::move(h.sprite), kHintZ);
  s->setVisible(true);
  s->setScale(1.0f);
  s->setPosition(kParkPosition);
  s->setAnchorPoint(look.anchor);
  s->setTag(tag);
  s->setOpacity(hint == Hint::Arrow ? 0 : 255);
  s->stopAllActions();
  s->chain = s->runAction(std::move(h.chain));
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
  if (!keepAsSpare(parent, hint)) parent->removeChild(hint);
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

void ReserveSpares() {
  std::vector<SpareHint>& spares = spareHints();
  for (const HintLook& look : kHintLooks) {
    const bool kept = std::any_of(spares.begin(), spares.end(), [&](const SpareHint& h) { return h.sprite->hint == look.hint; });
    if (kept) {
      // A spare shown later loads nothing: its image is recorded for the scene being built here,
      // so that a later visit prepares it as when the hint made its own sprite.
      eng::TextureCache::get().load(look.image);
      continue;
    }
    if (spares.size() >= kMaxSpareHints || !eng::TextureCache::get().isCached(look.image)) continue;
    SpareHint h = newSpare(look);
    // Run once and taken back: the sprite's list of actions has room for its chain from now on.
    eng::Action* chain = h.sprite->runAction(std::move(h.chain));
    h.chain = h.sprite->takeAction(chain);
    spares.push_back(std::move(h));
  }
}

void DropSpares() { spareHints().clear(); }

}  // namespace hint
