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
  void PlayTo(int step) { PlayUntil(step); }
  // Drags a node from where it stands to a point, the probe at the finger.
  void DragFrom(cooking::Ref ref, Vec2 to) { rt.drag(El(ref)->position(), to, 0.5); }
};

TEST_F(PaniPuriTest, PlayedByItsHintsToTheCheerAndTheNextButton) {
  // Stage 1: the blender, the five bowls and the blender again fill the big bowl; each bowl is
  // tipped once.
  PlayTo(6);
  for (cooking::Ref layer : {kChana, kOnion, kMirch, kSalt, kJeera}) {
    EXPECT_TRUE(El(layer)->isVisible());
    EXPECT_EQ(El(layer)->opacity(), 255);
    EXPECT_FLOAT_EQ(El(layer)->scale(), 1);
  }
  EXPECT_EQ(timesPlayed("TQD_200621_BowlFallingSnd.mp3"), 3u);  // chickpeas, onion, chilli
  EXPECT_EQ(timesPlayed("common_PourSugarSnd.mp3"), 2u);        // salt, cumin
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

// Each grab of the spoon takes a little mash from the big bowl; a spoon put back returns it.
TEST_F(PaniPuriTest, SpoonReleasedBeforeAPuriPutsTheMashBack) {
  PlayTo(7);
  const float full = El(kMash)->scale();
  rt.touchDown(hint->from);
  rt.step();
  ASSERT_EQ(scene->taken(7), 1);
  EXPECT_FLOAT_EQ(El(kMash)->scale(), full - 0.05f);
  EXPECT_TRUE(El(kSpoonFill)->isVisible());
  rt.touchUp(hint->from);
  rt.advance(0.6);
  EXPECT_FLOAT_EQ(El(kMash)->scale(), full);
  TurnOf(7);
  Follow(*hint);
  ASSERT_EQ(scene->done(7), 1);
  TurnOf(7);
  EXPECT_EQ(scene->subStep, 1);
  EXPECT_FLOAT_EQ(El(kMash)->scale(), full - 0.05f);
}

// Water and coriander need one tap per puri; a tap while the glass or bowl is still on its way
// to the next puri is ignored.
TEST_F(PaniPuriTest, OneTapPerPuriAndNoneWhileTheToolMoves) {
  PlayTo(9);
  for (int step : {9, 11}) {
    const int topping = step == 9 ? kPuriWater : kPuriDhania;
    const cooking::Ref tool = step == 9 ? kGlass : SmallBowl(6);
    // The glass pours for 2 s, the bowl for 1.5 s; then each takes 0.5 s to the next puri.
    const double onItsWay = step == 9 ? 2.2 : 1.7;
    for (int puri = 0; puri < 4; ++puri) {
      TurnOf(step);
      EXPECT_EQ(scene->subStep, puri);
      EXPECT_EQ(hint->kind, "scale");
      Follow(*hint);
      EXPECT_EQ(scene->done(step), 0) << "a tap does not finish the step";
      rt.advance(onItsWay);
      EXPECT_TRUE(Filled(puri, topping)) << "puri " << puri;
      if (puri < 3) {
        EXPECT_FALSE(Filled(puri + 1, topping));
        rt.tap(El(tool)->position());
        rt.advance(1);
        EXPECT_FALSE(Filled(puri + 1, topping)) << "a tap on the moving tool poured";
      }
    }
    EXPECT_EQ(scene->done(step), 1);
    if (step == 9) PlayTo(11);
  }
}

// The four puris can be fed in any order; a released puri flies back to its own place.
TEST_F(PaniPuriTest, PurisAreFedInAnyOrder) {
  PlayTo(13);
  const int order[4] = {2, 0, 3, 1};
  for (int i = 0; i < 4; ++i) {
    const int puri = order[i];
    TurnOf(13);
    const Vec2 at = El(Puri(puri))->position();
    EXPECT_EQ(at, kPuriAt[puri]);
    // Released short first: back to its own place.
    rt.drag(at, at + Vec2{0, 80}, 0.3);
    rt.advance(0.6);
    EXPECT_EQ(El(Puri(puri))->position(), kPuriAt[puri]);
    EXPECT_EQ(scene->done(13), 0);
    TurnOf(13);
    rt.drag(at, kMouth, 0.5);
    ASSERT_EQ(scene->done(13), 1) << "puri " << puri;
    EXPECT_EQ(scene->itemIndex, puri);
    rt.advance(1.6);  // 0.5 s to the mouth, 1 s of shrinking
    EXPECT_FALSE(El(Puri(puri))->isVisible());
  }
  ASSERT_TRUE(rt.runUntil([&] { return CountChildrenShowing("PC_Particle") == 3; }, 10));
}

// A puri cannot be fed before the sev is on.
TEST_F(PaniPuriTest, NoFeedingBeforeTheToppingsAreOn) {
  PlayTo(12);
  DragFrom(Puri(0), kMouth);
  EXPECT_EQ(scene->taken(13), 0);
  EXPECT_EQ(scene->done(13), 0);
  EXPECT_EQ(El(Puri(0))->position(), kPuriAt[0]);
  EXPECT_EQ(timesPlayed("common_EatSnd2.mp3"), 0u);
}

// The blender's grinding loops while it works, and stops when the blending ends or when the
// next button leaves the dish.
TEST_F(PaniPuriTest, GrindingStopsWhenTheBlendingEndsAndWhenTheDishIsLeft) {
  TurnOf(0);
  Follow(*hint);
  ASSERT_EQ(scene->done(0), 1);
  rt.advance(1);
  ASSERT_TRUE(scene->loopSound.playing());
  const int grinding = scene->loopSound.id();
  EXPECT_TRUE(eng::AudioEngine::isPlaying(grinding));
  rt.advance(8);
  EXPECT_FALSE(eng::AudioEngine::isPlaying(grinding)) << "still grinding after the blending";

  PlayTo(6);
  Follow(*hint);
  rt.advance(1);
  ASSERT_TRUE(scene->loopSound.playing());
  const int again = scene->loopSound.id();
  scene->ShowNextButtonLater();
  rt.advance(2.1);
  rt.tap(scene->nextButton()->position());
  EXPECT_EQ(RSCENENO, 3);
  EXPECT_FALSE(eng::AudioEngine::isPlaying(again)) << "still grinding after the next button";
}

}  // namespace
