// The pani puri dish played through the headless runtime the way a child follows the hints.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton_node.h"
#include "game/games/cooking/dish_pani_puri.h"
#include "game/shell/scene_kit.h"
#include "tests/game/cooking/cooking_fixture.h"
#include "tests/game/cooking/dish_tips.h"

using namespace cookingtest;
using namespace panipuri;
using eng::Vec2;

namespace {

// Where the puris lie on the plate.
constexpr Vec2 kPuriAt[4] = {{425, 160}, {475, 225}, {515, 145}, {565, 205}};
// The girl's mouth, where the hint of the feeding step ends.
constexpr Vec2 kMouth{535, 505};

class PaniPuriTest : public CookingFixture {
 protected:
  void SetUp() override {
    CookingFixture::SetUp();
    tips = kPaniPuriTips;
    Open(2);
  }

  bool Filled(int puri, int part) {
    eng::Node* n = El(Puri(puri, part));
    return n->isVisible() && n->opacity() == 255;
  }
  // Follows hints until the step is next and every puri before `puri` got this step's topping.
  void PlayTo(int step) { PlayUntil(step); }
};

TEST_F(PaniPuriTest, PlayedByItsHintsToTheCheerAndTheNextButton) {
  // Stage 1: the blender, the five bowls and the blender again fill the big bowl.
  PlayTo(7);
  for (cooking::Ref layer : {kChana, kOnion, kMirch, kSalt, kJeera}) EXPECT_FALSE(El(layer)->isVisible());
  EXPECT_EQ(El(kBigBowl)->position(), Vec2(835, 210));
  for (int k = 0; k < 4; ++k) EXPECT_EQ(El(Puri(k))->position(), kPuriAt[k]);
  EXPECT_FALSE(scene->loopSound.playing()) << "the blender still grinds";

  // Stage 2: each topping visits the four puris.
  PlayTo(8);
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(Filled(k, kPuriMasala)) << "puri " << k;
  PlayTo(10);
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(Filled(k, kPuriWater)) << "puri " << k;
  PlayTo(12);
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(Filled(k, kPuriDhania)) << "puri " << k;
  PlayTo(13);
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(Filled(k, kPuriSev)) << "puri " << k;
  EXPECT_EQ(scene->subStep, 0);

  // Stage 3: four puris fed; the next button after the second, the cheer after the fourth.
  eng::Node* next = scene->nextButton();
  for (int eaten = 0; eaten < 4; ++eaten) {
    TurnOf(13);
    if (eaten == 2) {
      // The turn comes 0.5 s after the second puri, the button 2 s after it.
      EXPECT_EQ(next->position(), kParkPosition);
      rt.advance(1.6);
    }
    EXPECT_EQ(next->position() != kParkPosition, eaten >= 2) << eaten << " puris eaten";
    EXPECT_EQ(hint->to, kMouth);
    Follow(*hint);
    ASSERT_EQ(scene->done(13), 1);
    ASSERT_TRUE(rt.runUntil([&] { return scene->girl()->current(1)->animationName() == "Eating_3"; }, 3));
    EXPECT_EQ(CountChildrenShowing("PC_Particle"), 0);
  }
  ASSERT_TRUE(rt.runUntil([&] { return CountChildrenShowing("PC_Particle") == 3; }, 10));
  EXPECT_EQ(scene->girl()->current(1)->animationName(), "Laugh");
  EXPECT_EQ(scene->NextStep(), -1);
  for (int k = 0; k < 4; ++k) EXPECT_FALSE(El(Puri(k))->isVisible());
  EXPECT_EQ(timesPlayed("common_EatSnd2.mp3"), 4u);
  EXPECT_EQ(timesPlayed("Level Complete particle.mp3"), 1u);
  rt.advance(3);
  EXPECT_EQ(HintSprite(), nullptr);
  EXPECT_TRUE(missing.empty()) << "missing asset: " << missing.front();

  TapNextIntoDish(3);
}

}  // namespace
