// The hand spa played on the headless runtime: the whole sub-level following the hints, and the
// rules a child runs into (order of the slots, partial work, counting nails, repainting, releases).
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/particles/particle_system.h"
#include "tests/game/salon/salon_fixture.h"

namespace salontest {
namespace {

using salon::kNails;

// Base for the hand spa tests: starts sub-level 1 in the default layout and stops at once if the
// level is not a spa level, since the fixture's node helpers all go through `spa`. Tests that
// touch fixed points such as {960, 700} rely on this layout, where the layer is not narrowed.
class HandSpaTest : public SalonFixture {
 protected:
  void SetUp() override {
    SalonFixture::SetUp();
    Enter(1);
    ASSERT_NE(spa, nullptr);
  }
  // Looks only at direct children of the view, so particles nested deeper would not be counted.
  int CountParticles(const std::string& file) const {
    int n = 0;
    for (const auto& c : view->children()) n += c->className() == "ParticleSystem" && c->imageFile() == file;
    return n;
  }
};

// The whole sub-level in the landscape and in the phone layout (the layer narrowed, the buttons
// moved in).
class HandSpaPlaythrough : public HandSpaTest, public ::testing::WithParamInterface<bool> {
 protected:
  // Calls the fixture's SetUp directly, not HandSpaTest's, because the layout flag has to be set
  // after the globals are reset and before Enter creates the scene.
  void SetUp() override {
    SalonFixture::SetUp();
    iPhone5 = GetParam();
    Enter(1);
    ASSERT_NE(spa, nullptr);
  }
};

INSTANTIATE_TEST_SUITE_P(Layouts, HandSpaPlaythrough, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Phone" : "Landscape"; });

TEST_P(HandSpaPlaythrough, FollowingTheHints) {
  // Proves that the parameter reached the scene: the layer is narrowed in the phone run and only
  // there.
  ASSERT_EQ(view->scaleX() < 1.0f, GetParam());
  PlayUpTo(3);
  for (int h = 0; h < 2; ++h) {
    EXPECT_FALSE(Limb(h, salon::kDust)->isVisible());
    EXPECT_FALSE(Limb(h, salon::kMask)->isVisible());
    EXPECT_FALSE(Limb(h, salon::kWater)->isVisible());
    EXPECT_FALSE(N().water[h]->isVisible());
  }
  // The second column of slots replaces the first.
  ASSERT_TRUE(rt.runUntil([&] { return N().slots[4]->scale() == 1.0f && N().slots[1]->scale() == 0.0f; }, 3));
  EXPECT_EQ(N().slots[4]->opacity(), salon::kSlotReady);

  // Nail steps take one hold per nail. Ten moves clean a nail, so 11 leave one to spare, and 12
  // holds leave two to spare for the ten nails. PlayRubStep stops as soon as the step's done flag
  // is set.
  PlayRubStep(4, 11, 12);
  PlayRubStep(5, 3, 2);
  EXPECT_TRUE(rt.runUntil([&] { return N().padWet->opacity() == 255; }, 3));
  PlayRubStep(6, 11, 12);
  PlayRubStep(7, 3, 2);
  for (int nail = 0; nail < kNails; ++nail) {
    EXPECT_FALSE(Nail(nail, salon::kNailDirt)->isVisible()) << nail;
    EXPECT_FALSE(Nail(nail, salon::kOldPolish)->isVisible()) << nail;
    EXPECT_TRUE(Nail(nail, salon::kLongNail)->isVisible()) << nail;
  }
  ClipAll();
  for (int nail = 0; nail < kNails; ++nail) EXPECT_FALSE(Nail(nail, salon::kLongNail)->isVisible()) << nail;
  EXPECT_EQ(view->selectedCategory, 0);

  TapColour(1);
  PaintAll();
  for (int nail = 0; nail < kNails; ++nail) {
    EXPECT_EQ(Nail(nail, salon::kFinalColour)->opacity(), 255) << nail;
    // The file name ends in the colour and then the finger, and both hands share the five finger
    // images: nail index 7 gives 7 % 5 + 1 = 3, so colour 1 ends in "Clr13.png".
    EXPECT_EQ(Nail(nail, salon::kFinalColour)->file(),
              "TQD_200621_V51NailClr1" + std::to_string(nail % 5 + 1) + ".png");
    // The layer being painted is empty again once the finished coat is shown by the final colour
    // layer.
    EXPECT_EQ(Nail(nail, salon::kPaint)->opacity(), 0) << nail;
  }
  // The flag must still be clear here: PaintAll loops only while it is unset, so the nail art
  // below could not be painted otherwise. Pressing the done button is what leaves it set.
  EXPECT_FALSE(view->done[9]);
  EXPECT_TRUE(rt.runUntil([&] { return view->doneButton->scale() > 0.5f; }, 2));

  // Colour 6 is the nail art, for which PaintAll switches to the other brush's probe offset.
  TapColour(6);
  PaintAll();
  for (int nail = 0; nail < kNails; ++nail) {
    EXPECT_EQ(Nail(nail, salon::kNailArt)->opacity(), 255) << nail;
    EXPECT_EQ(Nail(nail, salon::kFinalColour)->opacity(), 255) << "the plain colour stays under the art";
  }

  ASSERT_TRUE(rt.runUntil([&] { return view->doneButton->scale() > 0.9f; }, 3));
  rt.tap(WorldOf(view->doneButton));
  rt.step();
  EXPECT_TRUE(view->done[9]);
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(CountParticles("PC_Particle" + std::to_string(p) + ".plist"), 1) << p;
  rt.advance(1.0);
  EXPECT_EQ(N().popup->scale(), 0.0f);
  // The small hands show the result: the plain colour under the art, no dirt.
  int shownColour = 0, shownArt = 0, shownDirt = 0;
  // The overlays are children of the small hand sprites, hence the two nested loops. One visible
  // overlay per hand gives the expected counts of 2.
  for (const auto& c : view->children()) {
    if (c->imageFile() != "TQD_200621_V51PnlHand.png") continue;
    for (const auto& overlay : c->children()) {
      std::string f = overlay->imageFile();
      shownColour += overlay->isVisible() && f == "TQD_200621_V51PnlNailClr1.png";
      shownArt += overlay->isVisible() && f == "TQD_200621_V51PnlNailArt.png";
      shownDirt += overlay->isVisible() && f == "TQD_200621_V51PnlNailDirt.png";
    }
  }
  EXPECT_EQ(shownColour, 2);
  EXPECT_EQ(shownArt, 2);
  EXPECT_EQ(shownDirt, 0);
  // Every image, sound and particle file the sub-level used is in the asset pack.
  EXPECT_TRUE(missingAssets.empty()) << ::testing::PrintToString(missingAssets);

  // The next button arrives 2 s after the done press.
  EXPECT_EQ(view->nextButton->position(), kParkPosition);
  // Together with the 1.0 s above this makes about 2.1 s since the press, just past the button's
  // delay.
  rt.advance(1.1);
  ASSERT_EQ(view->nextButton->position(), Vec2(960.0f + BtnPosI5, 700));
  rt.advance(0.3);
  const Vec2 next = WorldOf(view->nextButton);
  rt.touchDown(next);  // the scene is replaced on the next frame: look before it
  EXPECT_TRUE(view->leaving);
  EXPECT_EQ(RSCENENO, 2);
  EXPECT_EQ(LEVEL_NO, 5);
  rt.touchUp(next);
  rt.step();
  EXPECT_EQ(eng::Director::get().runningScene()->layerClassName(), "LoadingScreen");
  ASSERT_TRUE(rt.runUntil(
      [] { return eng::Director::get().runningScene()->layerClassName() == "SaloonView"; }, 8));
}

// A refused touch must leave no trace: no tool held and no lock taken. The touch on slot 1 at the
// end shows that the refusals did not block the slot whose turn it is.
TEST_F(HandSpaTest, DimmedSlotCannotBeTakenOutOfOrder) {
  OpenPopup();
  ASSERT_TRUE(WaitUnlocked());
  for (int slot : {2, 3}) {
    rt.touchDown(WorldOf(N().slots[slot]));
    rt.step();
    EXPECT_FALSE(view->held[slot]) << slot;
    EXPECT_FALSE(view->touchLock) << slot;
    EXPECT_EQ(N().slots[slot]->opacity(), salon::kSlotLocked) << slot;
    rt.touchUp(WorldOf(N().slots[slot]));
    rt.step();
  }
  rt.touchDown(WorldOf(N().slots[1]));
  rt.step();
  EXPECT_TRUE(view->held[1]);
  EXPECT_EQ(N().slots[1]->opacity(), salon::kSlotUsed);
}

// Soap gains 5 opacity per move, so 20 moves give 100. The second hold adds only 30 moves, which
// would reach 150 from a fresh start; full opacity therefore proves that it went on from 100. One
// finished hand counts 1 in stepCounter, while the step itself stays open for the other hand.
TEST_F(HandSpaTest, ReleasedToolKeepsItsPartialWorkAndTheNextHoldGoesOn) {
  OpenPopup();
  ASSERT_TRUE(WaitUnlocked());
  HoldAlongHint(kHandProbe[1], 20);
  int soap = Limb(0, salon::kMask)->opacity();
  EXPECT_EQ(soap, 100);
  EXPECT_GT(view->progressBar->percentage(), 19.0f);
  // The soap flies home, the slot is ready again 0.5 s later, the work stays.
  EXPECT_TRUE(rt.runUntil([&] { return Tool(salon::hand::kSoap)->position() == kParkPosition; }, 1));
  EXPECT_TRUE(rt.runUntil([&] { return N().slots[1]->opacity() == salon::kSlotReady; }, 1));
  EXPECT_EQ(Limb(0, salon::kMask)->opacity(), soap);
  EXPECT_FALSE(view->loopSound.playing());

  ASSERT_TRUE(WaitUnlocked());
  HoldAlongHint(kHandProbe[1], 30);
  EXPECT_EQ(Limb(0, salon::kMask)->opacity(), 255);
  EXPECT_FALSE(Limb(0, salon::kDust)->isVisible());
  EXPECT_EQ(view->stepCounter, 1);
  EXPECT_FALSE(view->done[1]);
}

TEST_F(HandSpaTest, NailStepsCountNailsNotEvents) {
  PlayUpTo(3);
  ASSERT_TRUE(WaitUnlocked());
  ASSERT_EQ(hint.worldPoints.at(1), WorldOf(N().nailPoints[0]));
  // Twenty events on nail 1: ten clean it, the rest find it clean.
  HoldAlongHint(kHandProbe[4], 20);
  EXPECT_FALSE(Nail(0, salon::kNailDirt)->isVisible());
  EXPECT_EQ(view->stepCounter, 1);
  // The next hint skips the clean nail.
  ASSERT_TRUE(WaitUnlocked());
  EXPECT_EQ(hint.worldPoints.at(1), WorldOf(N().nailPoints[1]));
  HoldAlongHint(kHandProbe[4], 5);
  EXPECT_EQ(view->stepCounter, 1);
  // Five moves at 25 each leave 255 - 125 = 130, so the second nail is only partly clean and
  // stepCounter stays at 1.
  EXPECT_EQ(Nail(1, salon::kNailDirt)->opacity(), 255 - 5 * 25);
}

// Choosing a colour loads its images into the paint layer at opacity 0, while the final layer
// keeps the previous colour until the new coat is complete.
TEST_F(HandSpaTest, SecondColourResetsThePaintAndHidesDoneUntilFinished) {
  PlayUpTo(8);
  TapColour(1);
  PaintAll();
  ASSERT_TRUE(rt.runUntil([&] { return view->doneButton->scale() > 0.5f; }, 2));

  TapColour(2);
  EXPECT_EQ(view->doneButton->scale(), 0.0f);
  // A scale action still running would bring the hidden button back, so its actions must be gone
  // as well.
  EXPECT_EQ(view->doneButton->numberOfRunningActions(), 0);
  for (int nail = 0; nail < kNails; ++nail) {
    EXPECT_EQ(Nail(nail, salon::kPaint)->opacity(), 0);
    EXPECT_EQ(Nail(nail, salon::kPaint)->file(), "TQD_200621_V51NailClr2" + std::to_string(nail % 5 + 1) + ".png");
    EXPECT_EQ(Nail(nail, salon::kFinalColour)->file(), "TQD_200621_V51NailClr1" + std::to_string(nail % 5 + 1) + ".png");
  }
  // Half-way through the second colour the done button is still away.
  ASSERT_TRUE(WaitUnlocked());
  // Eleven moves are one nail's worth of work, and the wait after them gives a wrongly started
  // button time to appear.
  HoldAlongHint(kPolishProbe, 11);
  rt.advance(1.5);
  EXPECT_EQ(view->doneButton->scale(), 0.0f);
  PaintAll();
  EXPECT_TRUE(rt.runUntil([&] { return view->doneButton->scale() > 0.5f; }, 2));
  EXPECT_EQ(Nail(0, salon::kFinalColour)->file(), "TQD_200621_V51NailClr21.png");
  // The brush's tag carries the number of the chosen colour.
  EXPECT_EQ(Tool(salon::hand::kPolishBrush)->tag(), 2);
}

// Tapping the same colour again wipes the finished art to 0, and a full second round brings it
// back.
TEST_F(HandSpaTest, NailArtCanBePaintedAgain) {
  PlayUpTo(8);
  TapColour(6);
  PaintAll();
  TapColour(6);
  for (int nail = 0; nail < kNails; ++nail) EXPECT_EQ(Nail(nail, salon::kNailArt)->opacity(), 0);
  PaintAll();
  for (int nail = 0; nail < kNails; ++nail) EXPECT_EQ(Nail(nail, salon::kNailArt)->opacity(), 255);
}

TEST_F(HandSpaTest, ClipperIsPlacedOnlyOnTheFirstNailAndThenWalksItself) {
  PlayUpTo(6);
  ASSERT_TRUE(WaitUnlocked());
  rt.touchDown(hint.worldPoints.at(0));
  rt.step();
  ASSERT_TRUE(view->held[7]);
  // The finger is placed at the nail minus the probe offset, so that the clipper's working point,
  // not the finger, lies on the nail.
  Rub(WorldOf(N().nailPoints[4]) - OnScreen(kHandProbe[7]), 5);
  EXPECT_FALSE(view->done[7]) << "nail 5 does not take the clipper";
  Rub(WorldOf(N().nailPoints[0]) - OnScreen(kHandProbe[7]), 1);
  EXPECT_TRUE(view->done[7]);
  // The release point is far from the nail, yet the clipper must end up at its place by nail 1.
  rt.touchUp({0, 0});
  ASSERT_TRUE(WaitUnlocked());
  // Each tap clips the nail the clipper sits at and sends it to the next one.
  eng::Sprite* clipper = Tool(salon::hand::kClipper);
  EXPECT_EQ(clipper->position(), Vec2(429, 178));
  rt.tap(clipper->position());
  EXPECT_FALSE(Nail(0, salon::kLongNail)->isVisible());
  EXPECT_TRUE(Nail(1, salon::kLongNail)->isVisible());
  ASSERT_TRUE(WaitUnlocked());
  eng::Vec2 second = N().nailPoints[1]->position();
  EXPECT_EQ(clipper->position(), eng::Vec2(second.x + 10, second.y - 125));
  // Reads 2 after a single clip, unlike the brushing step, where one clean nail gives 1.
  EXPECT_EQ(view->stepCounter, 2);
}

TEST_F(HandSpaTest, OnlyNailArtPaintedShowsTheArtAndNoPlainColourOnTheSmallHands) {
  PlayUpTo(8);
  TapColour(6);
  PaintAll();
  ASSERT_TRUE(rt.runUntil([&] { return view->doneButton->scale() > 0.9f; }, 3));
  rt.tap(WorldOf(view->doneButton));
  rt.advance(0.6);
  int colour = 0, art = 0;
  for (const auto& c : view->children()) {
    if (c->imageFile() != "TQD_200621_V51PnlHand.png") continue;
    for (const auto& overlay : c->children()) {
      // Matches by prefix, so a plain colour of any number would be counted, not just colour 1.
      colour += overlay->isVisible() && overlay->imageFile().rfind("TQD_200621_V51PnlNailClr", 0) == 0;
      art += overlay->isVisible() && overlay->imageFile() == "TQD_200621_V51PnlNailArt.png";
    }
  }
  EXPECT_EQ(colour, 0);
  EXPECT_EQ(art, 2);
  EXPECT_TRUE(missingAssets.empty()) << ::testing::PrintToString(missingAssets);
}

// The second touch comes about 0.25 s after the release and the check about 0.55 s after it. Had
// that touch restarted the return, the lock would last until about 0.75 s and the check would
// fail.
TEST_F(HandSpaTest, ReleasedToolReturnsOnceAndTheLockEndsHalfASecondLater) {
  OpenPopup();
  ASSERT_TRUE(WaitUnlocked());
  HoldAlongHint(kHandProbe[1], 4);
  EXPECT_TRUE(view->returning);
  EXPECT_FALSE(view->held[1]);
  // A second touch during the return is ignored and does not return again (which would put the
  // unlock off by another 0.5 s).
  rt.advance(0.25);
  rt.tap({512, 600});
  rt.advance(0.3);
  EXPECT_FALSE(view->touchLock);
  EXPECT_FALSE(view->returning);
  // With touchLock clear a touch end returns nothing.
  rt.tap({512, 600});
  rt.step();
  EXPECT_FALSE(view->returning);
}

TEST_F(HandSpaTest, NextButtonIgnoredWhileAToolIsOnItsWay) {
  OpenPopup();
  // Shown directly, so the button can be tested without playing the sub-level to its end.
  view->ShowNextButton();
  ASSERT_TRUE(WaitUnlocked());
  // Four moves are too few to finish a hand, so the release sends the soap home and the lock is
  // still held when the button is tapped.
  HoldAlongHint(kHandProbe[1], 4);
  ASSERT_TRUE(view->touchLock);
  rt.tap({960, 700});
  EXPECT_FALSE(view->leaving);
  EXPECT_EQ(RSCENENO, 1);
  ASSERT_TRUE(WaitUnlocked());
  rt.touchDown({960, 700});
  EXPECT_TRUE(view->leaving);
  EXPECT_EQ(RSCENENO, 2);
}

}  // namespace
}  // namespace salontest
