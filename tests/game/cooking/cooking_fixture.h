#pragma once
// A cooking scene on the headless runtime, with the hints the scene shows recorded through the
// element factory's hint observer, and a player that follows them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/core/headless.h"
#include "engine/core/random.h"
#include "engine/render/sprite.h"
#include "game/games/cooking/food_dish.h"
#include "game/shell/globals.h"
#include "game/shell/scene_kit.h"
#include "game/shell/shell_fixture.h"
#include "game/toolkit/generator.h"

namespace cookingtest {

struct SeenHint {
  std::string kind;  // "move" or "scale"
  eng::Vec2 from, to;
};

class CookingFixture : public testing_shell::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    eng::Files::setAssetObserver([this](const std::string& name, bool ok) {
      if (!ok) missing.push_back(name);
    });
    WinSize = {1024, 768};  // a landscape screen, as start-up reports it
    Gen.setHintObserver([this](const HintReport& r) {
      if (r.tag != kHintTag) return;
      if (r.kind == "clear") {
        hint.reset();
        return;
      }
      SeenHint h{r.kind, r.worldPoints.at(0), r.worldPoints.size() > 1 ? r.worldPoints[1] : r.worldPoints[0]};
      hint = h;
      ++hintsShown;
    });
  }
  void TearDown() override {
    Gen.setHintObserver(nullptr);
    eng::Files::setAssetObserver(nullptr);
    ShellTest::TearDown();
  }

  // Builds the scene of a dish and runs its first frame.
  void Open(int dishNo) {
    LEVEL_NO = 2;
    RSCENENO = dishNo;
    eng::Director::get().runWithScene(FoodDish::createScene());
    rt.step();
    scene = static_cast<FoodDish*>(eng::Director::get().runningScene()->children().at(0).get());
  }

  eng::Node* El(cooking::Ref ref) { return scene->dish()->Resolve(ref); }
  eng::Vec2 At(cooking::Ref ref) { return *scene->dish()->Locate(ref); }
  eng::Node* HintSprite() { return scene->getChildByTag(kHintTag); }

  // Waits until touches are unlocked (the hint of the next step is then up).
  bool AwaitTurn(double timeout = 15) {
    return rt.runUntil([&] { return scene->touchLock == 0; }, timeout);
  }
  // Does what the hint shows: a tap, or a drag from its start that brings the tool's working end
  // (the finger plus the step's entry in `tips`, when the test gives them) to the hint's end.
  void Follow(const SeenHint& h) {
    const int k = scene->NextStep();
    // Hints report screen points; the layer is narrowed on the phone layout.
    eng::Vec2 tip = k >= 0 && k < int(tips.size()) ? tips[size_t(k)] : eng::Vec2{};
    tip = {tip.x * scene->scaleX(), tip.y * scene->scaleY()};
    ++followed;
    if (h.kind == "scale")
      rt.tap(h.from);
    else
      rt.drag(h.from, h.to - tip, 0.5);
  }
  // Follows hints until every step is done and no reaction offers one again; returns the number
  // of hints followed.
  int PlayToTheEnd(int maxTurns = 80) {
    int turns = 0;
    for (; turns < maxTurns; ++turns) {
      const bool turn = AwaitTurn();
      if (scene->NextStep() < 0) return turns;
      if (!turn) {
        ADD_FAILURE() << "stuck before step " << scene->NextStep();
        return turns;
      }
      if (!hint) {
        ADD_FAILURE() << "no hint at step " << scene->NextStep();
        return turns;
      }
      Follow(*hint);
    }
    ADD_FAILURE() << "still playing after " << maxTurns << " hints";
    return turns;
  }
  // Follows hints until the step is next and touches are free.
  void PlayUntil(int step) {
    for (int guard = 0; guard < 40; ++guard) {
      ASSERT_TRUE(AwaitTurn()) << "stuck before step " << scene->NextStep();
      if (scene->NextStep() == step) return;
      ASSERT_TRUE(hint.has_value()) << "no hint at step " << scene->NextStep();
      Follow(*hint);
    }
    FAIL() << "step " << step << " never came";
  }

  void TurnOf(int step) {
    ASSERT_TRUE(AwaitTurn()) << "stuck before step " << step;
    ASSERT_EQ(scene->NextStep(), step);
    ASSERT_TRUE(hint.has_value()) << "no hint at step " << step;
  }

  // With the hint of `step` up: grabs its tool at the hint's start, releases it a quarter of the
  // way to the hint's end, and checks that the tool flies home in 0.5 s, upright, and that the
  // same hint is back 0.5 s after the release.
  void ReleaseShortAndExpectHome(int step, eng::Node* tool, eng::Vec2 home, const std::string& name) {
    ASSERT_TRUE(hint.has_value());
    const SeenHint before = *hint;
    const eng::Vec2 shortOf = before.from + (before.to - before.from) * 0.25f;
    rt.touchDown(before.from);
    rt.step();
    ASSERT_EQ(scene->taken(step), 1) << name << " was not grabbed";
    rt.touchMove(shortOf);
    rt.step();
    rt.touchUp(shortOf);
    ASSERT_EQ(scene->done(step), 0) << name << " reached its target";
    EXPECT_EQ(scene->taken(step), 0);
    EXPECT_FALSE(hint.has_value());

    rt.advance(0.45);
    EXPECT_NE(tool->position(), home);
    EXPECT_FALSE(hint.has_value()) << "hint back too early";
    rt.advance(0.1);
    EXPECT_EQ(tool->position(), home);
    EXPECT_FLOAT_EQ(tool->rotation(), 0);
    ASSERT_TRUE(hint.has_value()) << "hint not back after 0.5 s";
    EXPECT_EQ(hint->kind, before.kind);
    EXPECT_EQ(hint->from, before.from);
    EXPECT_EQ(hint->to, before.to);
    EXPECT_EQ(scene->touchLock, 0);
    EXPECT_EQ(scene->NextStep(), step);
  }

  // The next button is up in its corner; a tap on it leads through the loading screen to dish
  // `nextDish` of the cooking scene.
  void TapNextIntoDish(int nextDish) {
    eng::Node* next = scene->nextButton();
    ASSERT_EQ(next->position(), scenekit::NextButtonPlace(true));
    rt.tap(next->position());
    EXPECT_EQ(RSCENENO, nextDish);
    EXPECT_EQ(LEVEL_NO, 2);
    EXPECT_EQ(eng::Director::get().runningScene()->layerClassName(), "LoadingScreen");
    EXPECT_TRUE(rt.runUntil([&] { return eng::Director::get().runningScene()->layerClassName() == "FoodDish"; }, 10));
  }

  int CountChildrenShowing(const std::string& file) {
    int n = 0;
    for (const auto& c : scene->children())
      if (c->imageFile().find(file) != std::string::npos) ++n;
    return n;
  }

  eng::HeadlessRuntime& rt = runtime_;
  FoodDish* scene = nullptr;
  std::optional<SeenHint> hint;
  int hintsShown = 0;
  std::vector<std::string> missing;
  // Where each drag step carries its probe from the finger, by step; empty: at the finger.
  std::vector<eng::Vec2> tips;
  int followed = 0;  // hints followed so far
};

}  // namespace cookingtest
