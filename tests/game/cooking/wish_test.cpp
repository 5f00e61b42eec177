// The feeding-by-wish dish played through the headless runtime the way a child follows the hints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton_node.h"
#include "game/games/cooking/dish_wish.h"
#include "game/shell/globals.h"
#include "game/shell/scene_kit.h"
#include "tests/game/cooking/cooking_fixture.h"
#include "tests/game/cooking/dish_tips.h"

using namespace cookingtest;
using namespace wish;
using eng::Vec2;

namespace {

constexpr Vec2 kMouth{535, 510};

class WishTest : public CookingFixture {
 protected:
  void SetUp() override {
    CookingFixture::SetUp();
    tips = kWishTips;
  }
  std::string ImageOf(cooking::Ref ref) { return static_cast<eng::Sprite*>(El(ref))->imageFile(); }

  // One meal by the hint; returns the food wished for (1..4), read from the bubble.
  int Meal() {
    AwaitTurn();
    EXPECT_TRUE(hint.has_value()) << "no hint for the next wish";
    if (!hint) return 0;
    const std::string bubble = ImageOf(kBubble);
    const int food = bubble.at(bubble.size() - 5) - '0';
    EXPECT_EQ(ImageOf(kTrayContent), "TQD_200621_V25TrayIn" + std::to_string(food) + ".png");
    EXPECT_EQ(El(kBubble)->scale(), 1);
    Follow(*hint);
    EXPECT_EQ(scene->done(0), 1) << "food " << food << " not fed";
    EXPECT_EQ(ImageOf(kFood1 + food - 1), "TQD_200621_V25UseFood" + std::to_string(food) + "1.png");
    return food;
  }
  std::vector<int> Meals(int n) {
    std::vector<int> foods;
    for (int i = 0; i < n; ++i) foods.push_back(Meal());
    return foods;
  }
};

// The first four wishes are foods 1 to 4 in order; the cheer and the next button follow the
// fourth meal; later wishes are random and the same again with the same seed.
TEST_F(WishTest, FourWishesInOrderThenTheCheerThenRandomWishesBySeed) {
  eng::seedRandom(5);
  Open(5);
  const std::vector<int> first = Meals(4);
  EXPECT_EQ(first, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(timesPlayed("Level Complete particle.mp3"), 0u) << "the cheer came before the fourth meal ended";
  ASSERT_TRUE(AwaitTurn());
  EXPECT_EQ(timesPlayed("Level Complete particle.mp3"), 1u);
  EXPECT_EQ(scene->nextButton()->position(), scenekit::NextButtonPlace(true));
  const std::vector<int> later = Meals(10);
  for (int food : later) {
    EXPECT_GE(food, 1);
    EXPECT_LE(food, 4);
  }
  rt.advance(0.6);
  EXPECT_EQ(timesPlayed("common_EatSnd5.mp3"), 14u);
  EXPECT_EQ(timesPlayed("Level Complete particle.mp3"), 1u) << "the cheer comes once";
  ASSERT_TRUE(AwaitTurn());
  EXPECT_TRUE(missing.empty()) << "missing asset: " << missing.front();

  // The same seed, the same wishes.
  eng::seedRandom(5);
  Open(5);
  EXPECT_EQ(Meals(14), [&] {
    std::vector<int> all = first;
    all.insert(all.end(), later.begin(), later.end());
    return all;
  }());
}

// A meal lasts 7 s: the food plays its bites (five for food 1) and hides, the girl eats, the
// bubble goes; 1 s after the food and the tray leave, the next wish comes in.
TEST_F(WishTest, AMealLastsSevenSecondsThenTheNextWishComes) {
  Open(5);
  ASSERT_TRUE(AwaitTurn());
  const Vec2 tray = El(kTray)->position();
  rt.touchDown(tray);
  rt.step();
  rt.touchMove({535, 455});  // the probe 50 above the finger, in the mouth
  rt.step();
  rt.touchUp({535, 455});
  ASSERT_EQ(scene->done(0), 1);
  rt.advance(1.2);
  EXPECT_EQ(scene->girl()->current(1)->animationName(), "Eating_2");
  EXPECT_EQ(El(kBubble)->scale(), 0);
  rt.advance(1.3);  // 2.5 s after the food reached the mouth: its second bite of five, 1.4 s each
  EXPECT_EQ(ImageOf(kFood1), "TQD_200621_V25UseFood12.png");
  rt.advance(4.8);
  EXPECT_TRUE(El(kFood1)->isVisible());
  EXPECT_EQ(scene->NextStep(), -1) << "no step while she eats";
  EXPECT_EQ(HintSprite(), nullptr);
  rt.advance(0.4);
  EXPECT_FALSE(El(kFood1)->isVisible());
  EXPECT_EQ(scene->girl()->current(1)->animationName(), "Laugh");
  rt.advance(1);
  EXPECT_EQ(ImageOf(kBubble), "TQD_200621_V25ThoughtPop2.png");
  EXPECT_EQ(ImageOf(kTrayContent), "TQD_200621_V25TrayIn2.png");
  EXPECT_EQ(scene->touchLock, 1);
  ASSERT_TRUE(AwaitTurn());
  EXPECT_EQ(El(kTray)->position(), Vec2(530, 195));
}

// Only the food on the tray can be taken: touching the bubble or the girl does nothing, and a food
// released short of the mouth goes back onto the tray with the same wish.
TEST_F(WishTest, OnlyTheTrayGivesTheFoodAndAReleasedFoodKeepsTheWish) {
  Open(5);
  ASSERT_TRUE(AwaitTurn());
  Meal();
  ASSERT_TRUE(AwaitTurn());
  for (Vec2 at : {Vec2{700, 640}, Vec2{512, 420}}) {  // the bubble, the girl's face
    rt.drag(at, kMouth, 0.5);
    EXPECT_EQ(scene->taken(0), 0);
    EXPECT_EQ(scene->done(0), 0);
  }
  EXPECT_EQ(El(kFood2)->position(), kParkPosition);
  const Vec2 tray = El(kTray)->position();
  rt.drag(tray, {tray.x, tray.y + 80}, 0.3);
  rt.advance(0.6);
  ASSERT_TRUE(AwaitTurn());
  EXPECT_EQ(scene->itemIndex, 1);
  EXPECT_EQ(ImageOf(kBubble), "TQD_200621_V25ThoughtPop2.png");
  EXPECT_TRUE(El(kTrayContent)->isVisible());
  EXPECT_EQ(Meal(), 2);
}

// On the phone layout (the layer narrowed) the four wishes still play through by the hints to the
// cheer.
TEST_F(WishTest, OnThePhoneLayoutTheFourWishesPlayThrough) {
  iPhone5 = true;
  Open(5);
  EXPECT_FLOAT_EQ(scene->scaleX(), 0.8f);
  EXPECT_EQ(Meals(4), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(rt.runUntil([&] { return CountChildrenShowing("PC_Particle") == 3; }, 15));
}

}  // namespace
