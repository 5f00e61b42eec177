// The cooking scene's shell: the next button's tour rules, the way out, and the shared frame.
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton_node.h"
#include "game/shell/scene_kit.h"
#include "tests/game/cooking/cooking_fixture.h"

using namespace cookingtest;
using eng::Vec2;

namespace {

class FoodDishTest : public CookingFixture {
 protected:
  // Shows the next button as the completion show does and waits until it is up.
  Vec2 NextUp() {
    scene->ShowNextButtonLater();
    rt.advance(2.1);
    const Vec2 at = scenekit::NextButtonPlace(true);
    EXPECT_EQ(scene->nextButton()->position(), at);
    return at;
  }
  std::string Running() { return eng::Director::get().runningScene()->layerClassName(); }
};

struct TourCase {
  int dish;
  int nextSceneNo;
  int nextLevel;
  const char* after;  // the scene the loading screen builds
};
class NextButtonTour : public FoodDishTest, public ::testing::WithParamInterface<TourCase> {};

TEST_P(NextButtonTour, LeadsThroughTheLoadingScreen) {
  const TourCase& c = GetParam();
  Open(c.dish);
  rt.tap(NextUp());
  EXPECT_EQ(RSCENENO, c.nextSceneNo);
  EXPECT_EQ(LEVEL_NO, c.nextLevel);
  EXPECT_EQ(Running(), "LoadingScreen");
  EXPECT_TRUE(rt.runUntil([&] { return Running() == c.after; }, 10)) << "still on " << Running();
}

INSTANTIATE_TEST_SUITE_P(Dishes, NextButtonTour,
                         ::testing::Values(TourCase{1, 2, 2, "FoodDish"}, TourCase{3, 4, 2, "FoodDish"},
                                           TourCase{6, 1, 7, "LevelScreen"}),
                         [](const auto& info) { return "Dish" + std::to_string(info.param.dish); });

TEST_F(FoodDishTest, SecondPressIsIgnoredAndPendingCallbacksStayQuiet) {
  Open(1);
  const Vec2 at = NextUp();
  ASSERT_TRUE(AwaitTurn());
  ASSERT_TRUE(hint.has_value());
  // Grab the first fruit so that a step is held when the scene is left.
  rt.touchDown(hint->from);
  rt.step();
  ASSERT_EQ(scene->taken(0), 1);
  rt.touchUp(hint->from);

  eng::Touch touch;
  touch.location = at;
  scene->onTouchBegan(&touch);
  scene->onTouchBegan(&touch);
  EXPECT_EQ(RSCENENO, 2);
  EXPECT_EQ(scene->leaving, 1);
  EXPECT_EQ(scene->nextButton()->opacity(), 254);
  // What the scene's pending callbacks would still do.
  scene->AllTouchSet();
  EXPECT_EQ(scene->touchLock, 1);
  EXPECT_EQ(HintSprite(), nullptr);
  scene->onTouchEnded(&touch);
  scene->moveBack();
  EXPECT_EQ(scene->touchLock, 1);
}

// The level button and the back key push the pop-up over the scene; the dish waits underneath.
TEST_F(FoodDishTest, LevelButtonAndBackKeyPushThePopupOverTheDish) {
  Open(1);
  ASSERT_TRUE(AwaitTurn());
  const SeenHint before = *hint;
  eng::Node* level = scene->levelButton();
  rt.tap(level->position());
  EXPECT_EQ(level->opacity(), 254);
  rt.tap(level->position());  // refused while the first press bounces
  rt.advance(0.25);
  EXPECT_EQ(eng::Director::get().sceneStackDepth(), 2u);
  EXPECT_EQ(level->opacity(), 255);
  eng::Director::get().popScene();
  rt.step();
  EXPECT_EQ(eng::Director::get().sceneStackDepth(), 1u);
  rt.keyRelease(eng::kKeyBack);
  rt.step();
  EXPECT_EQ(eng::Director::get().sceneStackDepth(), 2u);
  eng::Director::get().popScene();
  rt.step();
  EXPECT_EQ(scene->NextStep(), 0);
  EXPECT_EQ(scene->touchLock, 0);
  ASSERT_TRUE(hint.has_value());
  EXPECT_EQ(hint->from, before.from);
}

TEST_F(FoodDishTest, EveryTouchIsClaimed) {
  Open(1);
  eng::Touch nowhere;
  nowhere.location = {1000, 400};
  EXPECT_TRUE(scene->onTouchBegan(&nowhere));
  scene->touchLock = 1;
  EXPECT_TRUE(scene->onTouchBegan(&nowhere));
}

TEST_F(FoodDishTest, DishWithoutStepsBuildsTheFrameAndKeepsTheGirlBusy) {
  Open(7);  // no dish has this number
  EXPECT_EQ(scene->dish(), nullptr);
  EXPECT_EQ(scene->NextStep(), -1);
  EXPECT_NE(scene->girl(), nullptr);
  EXPECT_EQ(scene->tag(), scenekit::kMiniGameLayerTag);
  rt.advance(1.1);
  EXPECT_TRUE(scene->isScheduled("CharAnimation"));
  EXPECT_EQ(scene->nextButton()->position(), kParkPosition);
  EXPECT_EQ(CountChildrenShowing("PC_Particle"), 0);
  EXPECT_TRUE(missing.empty()) << "missing asset: " << missing.front();
}

TEST_F(FoodDishTest, CompletionShowRunsCheerParticlesAndTheNextButtonLater) {
  Open(1);
  scene->CompletionShow();
  rt.step();
  EXPECT_EQ(CountChildrenShowing("PC_Particle"), 3);
  rt.advance(1.9);
  EXPECT_EQ(scene->nextButton()->position(), kParkPosition);
  rt.advance(0.2);
  EXPECT_EQ(scene->nextButton()->position(), scenekit::NextButtonPlace(true));
  EXPECT_EQ(scene->nextButton()->opacity(), 255);
}

}  // namespace

namespace {

bool IsGlance(const std::string& name) {
  return name == "Look_down" || name == "Look_left" || name == "Look_right" || name == "Random";
}

// The idle loop plays a glance and the three idle animations, and starts over when they end.
TEST_F(FoodDishTest, IdleLoopStartsOverWhenItsAnimationsEnd) {
  Open(1);
  rt.advance(1.05);
  eng::SkeletonNode* girl = scene->girl();
  ASSERT_NE(girl, nullptr);
  ASSERT_NE(girl->current(1), nullptr);
  const std::string glance = girl->current(1)->animationName();
  ASSERT_TRUE(IsGlance(glance)) << glance;
  const double loop = girl->animationDuration(glance) + 2 * girl->animationDuration("Idle_eb_happy") +
                      girl->animationDuration("Idle_happy");
  ASSERT_GT(loop, 1.0);
  rt.advance(loop - 0.1);
  EXPECT_EQ(girl->current(1)->animationName(), "Idle_eb_happy");
  rt.advance(0.15);
  EXPECT_TRUE(IsGlance(girl->current(1)->animationName())) << girl->current(1)->animationName();
}

}  // namespace
