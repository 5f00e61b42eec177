// A cleared hint's sprite and chain serve the next hint of its kind: the hand moves as a hint made
// afresh would (the same tweens of the action library), and starting it allocates nothing.
// Allocations are counted by this program's own operator new (common/count_allocations.h).
#define PLAYDAY_DEFINE_COUNTING_NEW
#include "common/count_allocations.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/action.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "game/shell/shell_fixture.h"
#include "game/toolkit/generator.h"
#include "game/toolkit/hint_rows.h"

namespace {

using eng::Vec2;
using testing_shell::ShellTest;
using test_support::CountAllocations;
namespace act = eng::act;

constexpr int kFrames = 200;  // over 3 s: every hint's loop comes round at least once
constexpr float kHandSpeed = 600;

struct Pose {
  Vec2 position;
  float scale;
  int opacity;
  bool operator==(const Pose&) const = default;
};

// One hint kind: how the game starts it, and the same motion made of the action library's
// tweens (the hand's timings: 0.8 s strokes, a hand at 600 units a second, rests between).
struct HintCase {
  const char* name;
  std::function<eng::Sprite*(eng::Node*, Vec2, Vec2, Vec2)> start;
  std::function<eng::ActionPtr(Vec2, Vec2, Vec2)> reference;
  int startOpacity = 255;
};

double leg(Vec2 a, Vec2 b) { return a.distance(b) / kHandSpeed; }

const std::vector<HintCase>& hintCases() {
  static const std::vector<HintCase> cases = {
      {"move", [](eng::Node* n, Vec2 a, Vec2 b, Vec2) { return Gen.SetMoveInstruction(n, a, b, 0.5f); },
       [](Vec2 a, Vec2 b, Vec2) {
         return act::seq(act::delay(0.5), act::repeatForever(act::seq(act::place(a), act::moveTo(0.8, b), act::delay(0.3))));
       }},
      {"tagged move", [](eng::Node* n, Vec2 a, Vec2 b, Vec2) { return Gen.SetMoveInstruction(n, a, b, 60, 0.5f); },
       [](Vec2 a, Vec2 b, Vec2) {
         return act::repeatForever(act::seq(act::place(a), act::moveTo(leg(a, b), b), act::delay(0.3)));
       }},
      {"double move", [](eng::Node* n, Vec2 a, Vec2 b, Vec2 c) { return Gen.SetDoubleMoveInstruction(n, a, b, c, 0.25f); },
       [](Vec2 a, Vec2 b, Vec2 c) {
         return act::seq(act::delay(0.25), act::repeatForever(act::seq(act::place(a), act::delay(0.1), act::moveTo(leg(a, b), b),
                                                                       act::moveTo(leg(b, c), c), act::delay(0.2))));
       }},
      {"scale", [](eng::Node* n, Vec2 a, Vec2, Vec2) { return Gen.SetScaleInstruction(n, a, 0.1f); },
       [](Vec2 a, Vec2, Vec2) {
         return act::seq(act::delay(0.1), act::repeatForever(act::seq(act::place(a), act::scaleTo(0.3, 1.1f),
                                                                      act::scaleTo(0.3, 1.0f), act::delay(0.2))));
       }},
      {"arrow", [](eng::Node* n, Vec2 a, Vec2, Vec2) { return Gen.SetArrowInstruction(n, a, 70, 0.3f); },
       [](Vec2 a, Vec2, Vec2) {
         return act::seq(act::delay(0.3), act::fadeIn(0.2),
                         act::repeatForever(act::seq(act::place(a), act::moveBy(0.4, {0, -15}), act::moveBy(0.3, {0, 15}),
                                                     act::delay(0.2))));
       },
       0},
      {"round", [](eng::Node* n, Vec2 a, Vec2, Vec2) { return Gen.SetRoundInstruction(n, a, 71, 0.3f); },
       [](Vec2 a, Vec2, Vec2) {
         return act::repeatForever(act::seq(act::place(a), act::scaleTo(0.3, 1.2f), act::scaleTo(0.3, 1.0f)));
       }},
      {"jump", [](eng::Node* n, Vec2 a, Vec2, Vec2) { return Gen.SetJumpInstruction(n, a, 0.2f); },
       [](Vec2 a, Vec2, Vec2) {
         return act::seq(act::delay(0.2),
                         act::repeatForever(act::seq(act::place(a), act::jumpTo(0.4, a, 25, 2), act::delay(0.5))));
       }},
  };
  return cases;
}

class HintSpares : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    hint::DropSpares();
    layer_ = runLayer();
  }
  void TearDown() override {
    hint::DropSpares();
    ShellTest::TearDown();
  }
  // The hint's pose frame by frame beside a plain sprite that runs the reference chain.
  void play(const HintCase& c, Vec2 a, Vec2 b, Vec2 d, std::vector<Pose>& hint, std::vector<Pose>& reference) {
    eng::Sprite* shown = c.start(layer_, a, b, d);
    eng::Sprite* model = layer_->addChild(eng::Sprite::create());
    model->setPosition(kParkPosition);
    model->setOpacity(c.startOpacity);
    model->runAction(c.reference(a, b, d));
    for (int i = 0; i < kFrames; ++i) {
      runtime_.step();
      hint.push_back({shown->position(), shown->scale(), shown->opacity()});
      reference.push_back({model->position(), model->scale(), model->opacity()});
    }
    layer_->removeChild(model);
  }
  eng::Layer* layer_ = nullptr;
};

TEST_F(HintSpares, AHintMadeAgainFromAClearedOneMovesLikeTheLibrarysTweens) {
  for (const HintCase& c : hintCases()) {
    SCOPED_TRACE(c.name);
    std::vector<Pose> first, firstReference, again, againReference;
    play(c, {100, 100}, {400, 300}, {700, 100}, first, firstReference);
    eng::Node* used = layer_->children().back().get();
    Gen.hide_indication(layer_);
    Gen.ClearInstruction(layer_, used->tag());
    runtime_.step();
    // Other points: the sprite and chain kept from the first serve this one.
    play(c, {300, 500}, {80, 60}, {520, 640}, again, againReference);
    EXPECT_EQ(layer_->children().back().get(), used) << "the cleared hint's sprite is used again";
    EXPECT_TRUE(used->isVisible());
    EXPECT_EQ(first, firstReference);
    EXPECT_EQ(again, againReference);
    Gen.ClearInstruction(layer_, used->tag());
    runtime_.step();
  }
}

TEST_F(HintSpares, AHintStartingWhereOneWasClearedOrReservedAllocatesNothing) {
  if (!PLAYDAY_COUNTS_ALLOCATIONS) GTEST_SKIP() << "the sanitizer's allocator is not counted";
  Gen.SetMoveInstruction(layer_, {100, 100}, {400, 300}, 0.0f);
  runtime_.advance(1.0);
  Gen.ClearInstruction(layer_);
  runtime_.step();
  {
    CountAllocations count;
    Gen.SetMoveInstruction(layer_, {200, 100}, {200, 500}, 0.2f);
    for (int i = 0; i < 60; ++i) runtime_.step();
    EXPECT_EQ(count.count(), 0u) << "a cleared hint";
  }
  // A scene's build reserves one of each kind whose image is loaded: the first jump allocates
  // nothing either (where its parent has room for it, as the move hint cleared left).
  eng::TextureCache::get().load("IndicationA.png");
  hint::ReserveSpares();
  Gen.ClearInstruction(layer_);
  runtime_.step();
  {
    CountAllocations count;
    Gen.SetJumpInstruction(layer_, {300, 300}, 0.0f);
    for (int i = 0; i < 60; ++i) runtime_.step();
    EXPECT_EQ(count.count(), 0u) << "a reserved hint";
  }
}

}  // namespace
