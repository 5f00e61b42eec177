// The eye treatment played by its hints: the close-up, the brush and its bar, the bandage and the
// clock, the towel on the mud, the zoom, the drop and the spray; the brush lifted half-way; tools
// released short of their targets.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/director.h"
#include "engine/render/progress.h"
#include "game/doctor/doctor_fixture.h"

using namespace eng;

namespace {

using doctortest::childWithImage;
using doctortest::kEye;
using doctortest::kScarSpot;
using doctortest::kWaterSpot;

class EyeCareTest : public doctortest::DoctorFixture {
 protected:
  void SetUp() override {
    DoctorFixture::SetUp();
    open(2);
  }

  Sprite* water() { return childWithImage(view->popup, "TQD_200621_V42EyePopWater.png"); }
  float bar() { return view->progressBar->percentage(); }

  void playUntil(int step) {
    for (int k = 0; k < step; ++k) playEyeStep(k);
  }
  void playStep(int k) { playEyeStep(k); }
  void perform(int k, const HintReport& h) { performEyeStep(k, h); }
};

TEST_F(EyeCareTest, PlayedByItsHintsToTheNextTreatment) {
  HintReport h = nextHint();
  ASSERT_EQ(h.kind, "scale");
  EXPECT_NEAR(h.worldPoints[0].x, 505, 0.5);
  EXPECT_NEAR(h.worldPoints[0].y, 580, 0.5);
  rt.tap(h.worldPoints[0]);
  EXPECT_EQ(view->done[0], 1);

  // The brush: the bar rises one point per hitting move, the water loses 2 of opacity.
  h = nextHint();
  expectMoveHint(h, view->slotPosition(1), kWaterSpot);
  EXPECT_GT(view->popup->scale(), 0.99f);
  EXPECT_NEAR(view->progressBar->positionY(), 725, 0.5);
  brush(h.worldPoints[0], 99, false);
  EXPECT_FLOAT_EQ(bar(), 99);
  EXPECT_EQ(water()->opacity(), 255 - 2 * 99);
  EXPECT_EQ(view->done[1], 0);
  rt.step();
  rt.touchMove(kWaterSpot);
  EXPECT_EQ(view->done[1], 1) << "the 100th hit ends the step";
  EXPECT_FALSE(view->loopSound.playing());
  rt.touchUp(kWaterSpot);

  // The bandage, then the clock's ten seconds with input closed.
  h = nextHint();
  EXPECT_EQ(view->slot[1]->opacity(), 128);
  EXPECT_EQ(water()->opacity(), 0);
  expectMoveHint(h, view->slotPosition(2), kScarSpot);
  const size_t shown = hints.size();
  const double bandaged = dragUntilDone(h.worldPoints[0], kScarSpot, {0, 0}, 2);
  ASSERT_GT(bandaged, 0);
  // The bandage's 0.5 s move, 1 s, the clock's 0.25 s zoom, then ten seconds of ticking.
  rt.advance(0.5 + 1.25 + 5 - (rt.time() - bandaged));
  EXPECT_TRUE(view->loopSound.playing()) << "the clock ticks";
  EXPECT_TRUE(view->touchLock);
  rt.advance(5.1);
  EXPECT_FALSE(view->loopSound.playing()) << "the ticking stops with the first hand";
  h = nextHint(3);
  EXPECT_NEAR(rt.time() - bandaged, 0.5 + 11.5, 1.5 / 60);
  EXPECT_EQ(hints.size(), shown + 1) << "no hint while the clock runs";

  // The towel on the three spots of mud.
  expectMoveHint(h, view->slotPosition(3), {489, 358});
  perform(3, h);
  playStep(4);
  EXPECT_EQ(view->n, 1);
  for (int k = 1; k <= 3; ++k) {
    Sprite* mud = childWithImage(view->popup, "TQD_200621_V42EyePopMud" + std::to_string(k) + ".png");
    ASSERT_NE(mud, nullptr);
    EXPECT_EQ(mud->scale(), 0.0f) << "mud " << k;
  }

  // The zoom: the red eye, the germs' new places, slots 4 and 5 instead of 1 and 3.
  playStep(5);
  EXPECT_EQ(view->slot[3]->opacity(), 128) << "the towel went home used";
  h = nextHint();
  EXPECT_EQ(view->popup->file(), "TQD_200621_V42EyePop2.png");
  EXPECT_TRUE(childWithImage(view->popup, "TQD_200621_V42EyePop2Red.png")->isVisible());
  EXPECT_EQ(view->slot[1]->scale(), 0.0f);
  EXPECT_EQ(view->slot[3]->scale(), 0.0f);
  EXPECT_EQ(view->slot[4]->scale(), 1.0f);
  EXPECT_EQ(view->slot[5]->scale(), 1.0f);
  expectMoveHint(h, view->slotPosition(4), kEye);
  ASSERT_GT(dragUntilDone(h.worldPoints[0], kEye, {0, 100}, 6), 0);

  h = nextHint(5);
  EXPECT_EQ(view->slot[4]->opacity(), 128);
  expectMoveHint(h, view->slotPosition(5), {642, 226});
  ASSERT_GT(dragUntilDone(h.worldPoints[0], {642, 226}, {-110, 75}, 7), 0);
  playStep(8);

  // The end: her face clean, the next button 2 s later, leading to treatment 3.
  ASSERT_TRUE(rt.runUntil([&] { return view->nextButton->position() == Vec2(960, 700); }, 5));
  for (const char* s : {"CHEKO", "GERMS", "MUD_1", "MUD_3", "WATER", "RED-SKIN"}) EXPECT_EQ(slotAlpha(s), 0.0f) << s;
  EXPECT_EQ(view->slot[5]->opacity(), 128);
  rt.advance(1);
  EXPECT_EQ(view->popup->scale(), 0.0f);
  rt.tap(view->nextButton->position());
  rt.step();
  EXPECT_EQ(RSCENENO, 3);
  EXPECT_EQ(LEVEL_NO, 4);
  EXPECT_EQ(Director::get().runningScene()->layerClassName(), "LoadingScreen");
  rt.advance(5);
  EXPECT_EQ(Director::get().runningScene()->layerClassName(), "MedicalView");
}

TEST_F(EyeCareTest, ClockHandsTurnTheirWholeWayInTenSeconds) {
  playUntil(2);
  HintReport h = nextHint();
  const double bandaged = dragUntilDone(h.worldPoints[0], kScarSpot, {0, 0}, 2);
  ASSERT_GT(bandaged, 0);
  Node* clockFace = nullptr;
  for (const auto& c : view->children())
    if (c->imageFile() == "TQD_200621_V42ClockB.png") clockFace = c.get();
  ASSERT_NE(clockFace, nullptr);
  Sprite* hands[3] = {childWithImage(clockFace, "TQD_200621_V42Clock1.png"),
                      childWithImage(clockFace, "TQD_200621_V42Clock2.png"),
                      childWithImage(clockFace, "TQD_200621_V42Clock3.png")};
  rt.advance(0.5 + 1.25 + 10.1 - (rt.time() - bandaged));
  EXPECT_NEAR(hands[0]->rotation(), 30, 0.01);
  EXPECT_NEAR(hands[1]->rotation(), 360, 0.01);
  EXPECT_NEAR(hands[2]->rotation(), 3600, 0.01);
  EXPECT_EQ(view->tool[2]->opacity(), 0) << "the bandage has faded with the scar";
  rt.advance(0.5);
  EXPECT_EQ(clockFace->scale(), 0.0f);
}

TEST_F(EyeCareTest, BrushLiftedHalfWayKeepsTheBarAndTheWater) {
  playUntil(1);
  HintReport h = nextHint();
  brush(h.worldPoints[0], 50, true);
  EXPECT_FLOAT_EQ(bar(), 50);
  EXPECT_EQ(water()->opacity(), 155);
  EXPECT_FALSE(view->loopSound.playing());
  h = nextHint();
  expectMoveHint(h, view->slotPosition(1), kWaterSpot);
  EXPECT_FLOAT_EQ(bar(), 50);
  EXPECT_EQ(water()->opacity(), 155);

  // The next stroke starts the sound again with its first hit and carries on from 50.
  rt.touchDown(h.worldPoints[0]);
  rt.step();
  rt.touchMove({900, 600});
  EXPECT_FALSE(view->loopSound.playing()) << "no hit, no sound";
  rt.step();
  rt.touchMove(kWaterSpot);
  EXPECT_TRUE(view->loopSound.playing());
  EXPECT_FLOAT_EQ(bar(), 51);
  for (int i = 0; i < 49; ++i) {
    rt.step();
    rt.touchMove(kWaterSpot + Vec2{float(i % 2), 0});
  }
  EXPECT_EQ(view->done[1], 1);
  EXPECT_EQ(water()->opacity(), 255 - 2 * 100);
  // Moves after the bar is full change nothing.
  for (int i = 0; i < 10; ++i) {
    rt.step();
    rt.touchMove(kWaterSpot + Vec2{float(i % 2), 0});
  }
  rt.touchUp(kWaterSpot);
  EXPECT_FLOAT_EQ(bar(), 100);
}

TEST_F(EyeCareTest, TapsOnTheTowelWhileItWipesAreIgnored) {
  playUntil(4);
  HintReport h = nextHint();
  rt.tap(h.worldPoints[0]);
  ASSERT_EQ(view->n, 1);
  rt.advance(0.5);
  rt.tap(view->tool[3]->position());
  rt.advance(0.6);
  EXPECT_EQ(view->n, 2) << "one mud wiped per tap";
}

}  // namespace
