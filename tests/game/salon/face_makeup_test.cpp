// The face make-up played on the headless runtime: applications through the tabs, the colour
// lists and the tools rubbed over the face, reward-locked colours, eye colour, and the next button
// after the fourth application.
#include "game/games/salon/face_makeup.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/director.h"
#include "engine/core/settings.h"
#include "engine/render/texture.h"
#include "engine/ui/scroll_view.h"
#include "tests/game/salon/salon_fixture.h"

namespace salontest {
namespace {

using namespace salon::face;

// Where each category's tool works from the finger, and the face parts it works on (design
// units, as the scene is laid out).
constexpr Vec2 kFaceProbe[kCategories + 1] = {{}, {-60, 110}, {-70, 130}, {-80, 130}, {}, {-70, 110}, {-40, 50}};
constexpr Vec2 kRightEyeAt{574, 513}, kLeftEyeAt{456, 513}, kLipsAt{514, 408}, kRightCheekAt{579, 464},
    kLeftCheekAt{458, 464};
constexpr Vec2 kToolRest{805, 365};

class FaceMakeupTest : public SalonFixture {
 protected:
  void SetUp() override { SalonFixture::SetUp(); }
  void EnterFace(bool videoLoaded) {
    LockManage = videoLoaded;
    Enter(2);
    face = dynamic_cast<FaceLevel*>(view->level());
    ASSERT_NE(face, nullptr);
    ASSERT_TRUE(WaitUnlocked());
    rt.advance(0.3);  // list 1 has scrolled to its top
  }
  const FaceNodes& F() const { return face->nodes(); }
  const picker::CategoryPicker& P() const { return face->colours(); }
  std::vector<Vec2> PartsOf(int category) const {
    switch (category) {
      case 5: return {kLipsAt};
      case 6: return {kRightCheekAt, kLeftCheekAt};
      default: return {kRightEyeAt, kLeftEyeAt};
    }
  }

  void TapTab(int category) {
    if (P().current() == category) return;
    rt.tap(WorldOf(P().tab(category)));
    rt.step();
    ASSERT_EQ(P().current(), category);
    ASSERT_TRUE(WaitUnlocked());
    rt.advance(0.6);  // the list has scrolled in
  }
  void TapColourOf(int category, int colour) {
    TapTab(category);
    TapInList(P().button(category, colour), P().list(category));
  }
  // Down on the tool waiting at its rest.
  void TakeTool(int category) {
    ASSERT_TRUE(WaitUnlocked());
    ASSERT_TRUE(rt.runUntil([&] { return F().tools[category]->position() == kToolRest; }, 2));
    rt.touchDown(WorldOf(F().tools[category]));
    rt.step();
    ASSERT_TRUE(view->held[1]);
  }
  // `events` moves with the tool's working point on the part (the finger held down).
  void RubOn(int category, Vec2 part, int events) {
    Rub(view->convertToWorldSpace(part) - OnScreen(kFaceProbe[category]), events);
  }
  // A whole application: tab, colour, tool rubbed over every part, back to idle.
  void Apply(int category, int colour) {
    TapColourOf(category, colour);
    TakeTool(category);
    const int events = category == 5 ? 125 : 50;
    for (Vec2 part : PartsOf(category)) RubOn(category, part, events);
    EXPECT_TRUE(view->done[1]) << category;
    rt.touchUp({0, 0});
    rt.step();
    ASSERT_TRUE(rt.runUntil([&] { return !view->done[1] && !view->touchLock; }, 3)) << category;
  }
  int Bursts() const {
    int n = 0;
    for (const auto& c : view->children()) n += c->imageFile().rfind("EventParticle", 0) == 0;
    return n;
  }

  FaceLevel* face = nullptr;
};

TEST_F(FaceMakeupTest, FourApplicationsWithAColourUnlockedByAnEarnedReward) {
  EnterFace(true);
  EXPECT_EQ(view->selectedCategory, 1);
  EXPECT_EQ(P().tab(1)->opacity(), 150);
  for (int c = 1; c <= kCategories; ++c) EXPECT_EQ(P().list(c)->isVisible(), c == 1) << c;
  EXPECT_EQ(view->probe->scale(), 0.5f);

  // 1. Eye shadow: both lids take the colour; the closed eyes show it too.
  Apply(1, 3);
  for (int s = 0; s < kSides; ++s) {
    EXPECT_EQ(F().shadow[s]->opacity(), 255) << s;
    EXPECT_EQ(F().shadow[s]->imageFile(), "TQD_200621_V52FaceUse13.png") << s;
    EXPECT_EQ(F().closedShadow[s]->opacity(), 255) << s;
    EXPECT_EQ(F().closedShadow[s]->imageFile(), "TQD_200621_V52FaceUse13B.png") << s;
  }
  EXPECT_EQ(view->appliedCount, 1);

  // 2. A locked lip colour offers the video; yes frees it, the earned reward keeps it for good.
  TapColourOf(5, 2);
  EXPECT_FALSE(view->lock.isClosed());
  rt.advance(0.6);
  EXPECT_NE(F().tools[5]->position(), kToolRest) << "no tool comes for a locked colour";
  EXPECT_FALSE(P().list(5)->isEnabled());
  ASSERT_TRUE(rt.runUntil([&] { return view->lock.popup()->opacity() == rewardlock::kOpen; }, 1));
  rt.tap(WorldOf(view->lock.yesButton()));
  rt.step();
  EXPECT_EQ(VID_CHECK[150 + 10 * 5 + 2], 1);
  EXPECT_EQ(lumaDexRewardListener, static_cast<LumaDexRewardListener*>(view));
  Java_com_sdk_lumadex_LumaDexRewardedAdmob_LumaDexOnUserEarnedReward(nullptr, nullptr);
  rt.step();
  EXPECT_EQ(eng::Settings::get().getInt("SaloonView_key_5_2"), 1);
  EXPECT_EQ(lumaDexRewardListener, nullptr);
  ASSERT_TRUE(rt.runUntil([&] { return view->lock.isClosed() && P().list(5)->isEnabled(); }, 2));
  Apply(5, 2);
  EXPECT_EQ(F().lips->imageFile(), "TQD_200621_V52FaceUse52.png");
  EXPECT_EQ(F().lipColour->opacity(), 0);
  EXPECT_EQ(view->appliedCount, 2);

  // Eye colour is instant and counts as no application.
  TapColourOf(kEyeColour, 3);
  for (eng::Sprite* eyeball : F().eyeballs) EXPECT_EQ(eyeball->imageFile(), "TQD_200621_V52FaceUse43.png");
  EXPECT_EQ(view->appliedCount, 2);

  // 3. Cheeks keep their blush at full.
  Apply(6, 1);
  for (eng::Sprite* blush : F().blush) EXPECT_EQ(blush->opacity(), 255);
  EXPECT_EQ(view->nextButton->position(), kParkPosition);

  // 4. Liner: the base liners wear the colour; the next button follows 2 s later.
  Apply(2, 3);
  for (int s = 0; s < kSides; ++s) {
    EXPECT_EQ(F().liners[s]->imageFile(), "TQD_200621_V52FaceUse23.png") << s;
    EXPECT_EQ(F().liners[s]->opacity(), 255) << s;
    EXPECT_EQ(F().linerColour[s]->opacity(), 0) << s;
  }
  EXPECT_EQ(view->appliedCount, 5);
  EXPECT_EQ(view->nextButton->position(), kParkPosition);
  rt.advance(2.1);
  ASSERT_EQ(view->nextButton->position(), Vec2(960, 700));
  EXPECT_TRUE(missingAssets.empty()) << ::testing::PrintToString(missingAssets);

  // Applying goes on; the next button is not shown again.
  Apply(3, 1);
  EXPECT_EQ(view->appliedCount, 6);
  EXPECT_EQ(view->lashes[0]->imageFile(), "TQD_200621_V52FaceUse31.png");

  rt.touchDown(WorldOf(view->nextButton));
  EXPECT_TRUE(view->leaving);
  EXPECT_EQ(RSCENENO, 3);
  EXPECT_EQ(LEVEL_NO, 5);
  rt.touchUp(WorldOf(view->nextButton));
  rt.step();
  EXPECT_EQ(eng::Director::get().runningScene()->layerClassName(), "LoadingScreen");
}

TEST_F(FaceMakeupTest, ALockedColourOffersTheVideoOnlyWhenOneHasLoaded) {
  for (bool loaded : {false, true}) {
    std::fill(std::begin(VID_CHECK), std::end(VID_CHECK), 0);
    EnterFace(loaded);
    for (int item = 1; item <= kColours; ++item)
      EXPECT_EQ(P().isLocked(1, item), loaded && item % 2 == 0) << loaded << item;
    TapColourOf(1, 4);
    EXPECT_EQ(view->lock.isClosed(), !loaded) << loaded;
    EXPECT_EQ(F().tools[1]->numberOfRunningActions() > 0, !loaded) << "the tool comes only for a free colour";
  }
}

TEST_F(FaceMakeupTest, AnUnlockEarnedInOneRunStaysInTheNext) {
  EnterFace(true);
  TapColourOf(6, 8);
  ASSERT_TRUE(rt.runUntil([&] { return view->lock.popup()->opacity() == rewardlock::kOpen; }, 1));
  rt.tap(WorldOf(view->lock.yesButton()));
  rt.step();
  Java_com_sdk_lumadex_LumaDexRewardedAdmob_LumaDexOnUserEarnedReward(nullptr, nullptr);
  rt.step();
  // A new run: the run's flags are gone, the stored key stays.
  std::fill(std::begin(VID_CHECK), std::end(VID_CHECK), 0);
  eng::Settings::get().open(dataDir.string());
  EnterFace(true);
  EXPECT_FALSE(P().isLocked(6, 8));
  EXPECT_TRUE(P().isLocked(6, 6));
  EXPECT_TRUE(P().isLocked(1, 8));
}

TEST_F(FaceMakeupTest, PartialColourStaysAfterAReleaseAndANewColourStartsAfresh) {
  EnterFace(false);
  TapColourOf(1, 1);
  TakeTool(1);
  EXPECT_FALSE(view->lashes[0]->isVisible()) << "eyes close for the shadow";
  EXPECT_TRUE(view->closedEyes[0]->isVisible());
  RubOn(1, kRightEyeAt, 20);
  rt.touchUp({0, 0});
  rt.step();
  EXPECT_FALSE(view->held[1]);
  EXPECT_FALSE(view->loopSound.playing());
  EXPECT_EQ(F().shadow[0]->opacity(), 100);
  ASSERT_TRUE(rt.runUntil([&] { return F().tools[1]->position() == kToolRest; }, 1));
  EXPECT_EQ(F().tools[1]->rotation(), 0.0f);

  // The next hold goes on from there: 30 more moves finish the right eye.
  TakeTool(1);
  RubOn(1, kRightEyeAt, 30);
  EXPECT_EQ(F().shadow[0]->opacity(), 255);
  EXPECT_EQ(view->stepCounter, 1);
  RubOn(1, kRightEyeAt, 10);
  EXPECT_EQ(view->stepCounter, 1) << "a finished side is not counted again";
  rt.touchUp({0, 0});
  rt.step();

  // A new colour of the same category clears what was there.
  ASSERT_TRUE(WaitUnlocked());
  TapInList(P().button(1, 2), P().list(1));
  EXPECT_EQ(F().shadow[0]->opacity(), 0);
  EXPECT_EQ(F().shadow[0]->imageFile(), "TQD_200621_V52FaceUse12.png");
  EXPECT_EQ(view->stepCounter, 0);
}

TEST_F(FaceMakeupTest, TabsAndColoursWaitForTheTouchLock) {
  EnterFace(false);
  // The selected tab does not react.
  rt.tap(WorldOf(P().tab(1)));
  rt.step();
  EXPECT_FALSE(view->touchLock);
  // Right after a tab change a colour tap is ignored.
  rt.tap(WorldOf(P().tab(2)));
  rt.step();
  EXPECT_TRUE(view->touchLock);
  view->PnlBtnTouched(P().button(2, 1), eng::ui::TouchEventType::Ended);
  rt.advance(0.6);
  EXPECT_NE(F().tools[2]->position(), kToolRest);
  // And so is one during a hold.
  ASSERT_TRUE(WaitUnlocked());
  TapInList(P().button(2, 1), P().list(2));
  TakeTool(2);
  view->PnlBtnTouched(P().button(2, 5), eng::ui::TouchEventType::Ended);
  EXPECT_EQ(F().tools[2]->tag(), 1);
  EXPECT_EQ(F().tools[2]->imageFile(), "TQD_200621_V52Use21.png");
}

TEST_F(FaceMakeupTest, MovesNeededPerPart) {
  struct Case {
    int category;
    Vec2 part;
    int side;
    int moves;
  };
  const Case cases[] = {{5, kLipsAt, 0, 125}, {1, kLeftEyeAt, 1, 50}, {3, kRightEyeAt, 0, 50}, {6, kLeftCheekAt, 1, 50}};
  EnterFace(false);
  for (const Case& c : cases) {
    TapColourOf(c.category, 1);
    TakeTool(c.category);
    auto colourOf = [&]() -> eng::Sprite* {
      switch (c.category) {
        case 1: return F().shadow[c.side];
        case 3: return F().lashColour[c.side];
        case 5: return F().lipColour;
        default: return F().blush[c.side];
      }
    };
    RubOn(c.category, c.part, c.moves - 1);
    EXPECT_LT(colourOf()->opacity(), 250) << c.category;
    RubOn(c.category, c.part, 1);
    EXPECT_TRUE(colourOf()->opacity() == 255 || (c.category == 5 && view->done[1])) << c.category;
    rt.touchUp({0, 0});
    rt.step();
    ASSERT_TRUE(rt.runUntil([&] { return !view->touchLock && !view->done[1]; }, 3));
  }
}

TEST_F(FaceMakeupTest, EyeColourBurstsAtMostEveryHalfSecond) {
  EnterFace(false);
  TapTab(kEyeColour);
  const int before = Bursts();
  TapInList(P().button(kEyeColour, 1), P().list(kEyeColour));
  TapInList(P().button(kEyeColour, 2), P().list(kEyeColour));
  EXPECT_EQ(Bursts(), before + 1);
  for (eng::Sprite* eyeball : F().eyeballs) EXPECT_EQ(eyeball->imageFile(), "TQD_200621_V52FaceUse42.png");
  rt.advance(0.55);
  TapInList(P().button(kEyeColour, 3), P().list(kEyeColour));
  EXPECT_EQ(Bursts(), before + 2);
}

// A child rubs with the tool's visible tip: where each tool works lies on its picture as it is held.
TEST_F(FaceMakeupTest, EachToolWorksWhereItsPictureIs) {
  EnterFace(false);
  for (int c : {1, 2, 3, 5, 6}) {
    TapColourOf(c, 1);
    TakeTool(c);
    rt.advance(0.3);  // turned as it is held
    RubOn(c, {300, 300}, 1);  // away from the face
    eng::Sprite* tool = F().tools[c];
    const eng::Rect probe = view->probe->worldBoundingBox();
    const Vec2 local = tool->convertToNodeSpace({probe.midX(), probe.midY()});
    const eng::Size size = tool->contentSize();
    const Vec2 f{local.x / size.width, local.y / size.height};
    ASSERT_TRUE(f.x >= 0 && f.x < 1 && f.y >= 0 && f.y < 1) << c << ": off the picture at " << f.x << ", " << f.y;
    const eng::Texture* t = tool->texture();
    ASSERT_TRUE(t && t->valid());
    const Vec2 uv = tool->uvAt(f);
    const int px = std::min(t->width() - 1, int(uv.x * t->width())), py = std::min(t->height() - 1, int(uv.y * t->height()));
    EXPECT_GE(t->pixels()[(size_t(py) * t->width() + px) * 4 + 3], 128) << c << ": clear pixel at " << f.x << ", " << f.y;
    rt.touchUp({0, 0});
    rt.step();
    ASSERT_TRUE(WaitUnlocked());
  }
}

TEST_F(FaceMakeupTest, EyeStates) {
  EnterFace(false);
  struct Case {
    int state;
    bool lashes, closed;
  };
  for (Case c : {Case{kClosed, false, true}, Case{kOpen, true, false}}) {
    face->EyeBlinkAni(c.state);
    rt.advance(1.5);
    for (int s = 0; s < kSides; ++s) {
      EXPECT_EQ(view->lashes[s]->isVisible(), c.lashes) << c.state;
      EXPECT_EQ(F().shadow[s]->isVisible(), c.lashes) << c.state;
      EXPECT_EQ(view->closedEyes[s]->isVisible(), c.closed) << c.state;
      EXPECT_EQ(F().closedShadow[s]->isVisible(), c.closed) << c.state;
    }
  }
  // Blinking: closed for 0.2 s once a second.
  face->EyeBlinkAni(kBlinking);
  int closedFrames = 0;
  for (int f = 0; f < 60; ++f) {
    rt.step();
    closedFrames += view->closedEyes[0]->isVisible() && !view->lashes[0]->isVisible();
  }
  EXPECT_NEAR(closedFrames, 12, 1);
}

}  // namespace
}  // namespace salontest
