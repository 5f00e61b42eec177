/*
 * Plays the boat stage by its own hints: four tools are rubbed over the boat one after another,
 * then decorations are picked from four categories. The helpers turn a hint's world points into
 * finger moves and go on until the view reports the tool as done. Sounds are checked by counting
 * play calls in the headless audio log, so a test notes a count first and compares later. Order
 * matters: LockManage is set before the stage is entered, the tools come before the decorations,
 * and a tap counts only once input is open.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/director.h"
#include "engine/core/settings.h"
#include "engine/render/progress.h"
#include "engine/ui/scroll_view.h"
#include "game/games/outdoor/boat.h"
#include "game/shell/reward_lock.h"
#include "outdoor_fixture.h"

using namespace eng;
using outdoor::Boat;
using outdoortest::OutdoorFixture;

namespace {

// Where a tool waits to be picked, and where it returns after a release.
constexpr Vec2 kToolsComeTo{900, 60};
// The point on the boat that the hints lead to; it is not the boat's own position, which is (512,
// 325).
constexpr Vec2 kTarget{508, 359};
// Where each tool carries its probe from the finger: sponge, water pipe, scrubber, paint brush.
constexpr Vec2 kProbes[4] = {{0, 0}, {-80, 175}, {-80, 70}, {-80, 90}};
// Indexed by tool number minus one, like the probes above, since tools count from 1.
constexpr const char* kLoops[4] = {"TQD_200621_BoatSpongSnd.mp3", "TQD_200621_ShowerSnd.mp3",
                                   "TQD_200621_BoatScrubSnd.mp3", "TQD_200621_BoatPaintSnd.mp3"};
constexpr Vec2 kPanelOpen{955, 250};

class BoatTest : public OutdoorFixture {
 protected:
  void EnterBoat() {
    EnterStage(3, stage);
  }
  float bar() const { return view->progressBar->percentage(); }
  // The cast holds because the fixture's SetUp installs a HeadlessAudioBackend before each test.
  HeadlessAudioBackend& audio() { return *static_cast<HeadlessAudioBackend*>(AudioEngine::backend()); }
  // Counts over the whole log of the test, so callers compare with an earlier count when they want
  // only the new plays.
  int plays(const std::string& file) {
    return static_cast<int>(std::count_if(audio().calls().begin(), audio().calls().end(),
                                          [&](const AudioCall& c) { return c.op == "play" && c.file == file; }));
  }

  // Tool k rubbed over the boat in one stroke until its bar is full (after the next hint, or the
  // one already up).
  void rubClean(int k, bool hintUp = false) {
    // nextHint accepts only hints that arrive after the call. When the caller has already waited
    // for this one, the last recorded hint must be used, or the wait would be for another.
    const HintReport h = hintUp ? hints.back() : nextHint();
    ASSERT_EQ(h.kind, "move") << k;
    expectPoint(h.worldPoints[0], kToolsComeTo, "tool");
    expectPoint(h.worldPoints[1], kTarget, "boat");
    // The finger is aimed so that the probe, not the finger, lands on the boat: for tool 2 it goes
    // to (508 + 80, 359 - 175), which is (588, 184).
    rubOnto(h.worldPoints[0], h.worldPoints[1], kProbes[k - 1], [&] { return view->done[k] == 1; });
    ASSERT_EQ(view->done[k], 1) << k;
  }

  void cleanTheBoat() {
    for (int k = 1; k <= 4; ++k) rubClean(k);
    // After the fourth tool the input stays locked while the panel comes in, so decorations can be
    // tapped only after this wait.
    ASSERT_TRUE(rt.runUntil([&] { return !view->touchLock; }, 4));
  }

  // Goes through the list so that an item outside its visible part is scrolled in before the tap.
  void tapItem(int c, int i) { tapInList(stage->decorations.list(c), stage->decorations.button(c, i)); }
  // The video badge is a child of the item's button and is recognised by its image; null means the
  // button has none.
  Sprite* badge(int c, int i) {
    for (const auto& child : stage->decorations.button(c, i)->children())
      if (child->imageFile() == "videoadbtn.png") return static_cast<Sprite*>(child.get());
    return nullptr;
  }

  Boat* stage = nullptr;
};

}  // namespace

TEST_F(BoatTest, FourToolsByTheirHintsThenTheFirstDecorationCompletesAndTheNextButtonLeadsToTheDoctor) {
  EnterBoat();
  EXPECT_EQ(stage->boat->position(), Vec2(512, 325));
  // The values fit a change of 2 on each of a hundred hits: a layer being built up reaches 200,
  // and one being worn away goes from 255 to 55.
  struct Worked {
    int layer;
    int beforeFade;  // the worked layer once the bar is full, before it fades
  } const worked[4] = {{Boat::kBubbleLayer, 200}, {Boat::kBubbleLayer, 55}, {Boat::kScrubLayer, 55}, {Boat::kPaintLayer, 200}};
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    const HintReport h = nextHint();
    ASSERT_EQ(h.kind, "move");
    expectPoint(h.worldPoints[0], kToolsComeTo, "tool");
    EXPECT_NEAR(view->progressBar->positionY(), 700, 0.5);
    EXPECT_FLOAT_EQ(bar(), 0);
    const int soundBefore = plays(kLoops[k - 1]);
    // Press and carry the tool onto the boat; rub until the hundredth hit fills the bar.
    int atFull = -1;
    const int made = rubOnto(
        h.worldPoints[0], kTarget, kProbes[k - 1],
        [&] {
          // Read inside the condition, at the very hit that fills the bar. rubOnto runs one more
          // frame before it returns, and by then the fade could have changed the value.
          if (view->done[k] == 1) atFull = stage->layer[worked[k - 1].layer]->opacity();
          return view->done[k] == 1;
        },
        200, false);
    ASSERT_EQ(view->done[k], 1);
    EXPECT_FLOAT_EQ(bar(), 100);
    EXPECT_EQ(atFull, worked[k - 1].beforeFade);
    EXPECT_EQ(plays(kLoops[k - 1]), soundBefore + 1) << "the loop starts once with the first hit";
    EXPECT_FALSE(view->loopSound.playing());
    EXPECT_FALSE(stage->particles[k]->isActive());
    // The carry alone must not finish the tool; at least one rubbing move was needed.
    EXPECT_GT(made, 0);
    // Later moves of the same touch change nothing; the release calls nothing back.
    rt.touchMove(kTarget - kProbes[k - 1] + Vec2{10, 0});
    // The finger is still down, because rubOnto was told not to lift it, so this move belongs to
    // the stroke that filled the bar.
    rt.step();
    EXPECT_FLOAT_EQ(bar(), 100);
    EXPECT_EQ(plays(kLoops[k - 1]), soundBefore + 1);
    rt.touchUp(kTarget - kProbes[k - 1]);
    rt.advance(0.6);
    EXPECT_EQ(view->tool[k]->position(), kToolsComeTo) << "back where it was picked";
  }
  EXPECT_FALSE(stage->layer[Boat::kDustLayer]->isVisible());
  EXPECT_EQ(stage->layer[Boat::kBubbleLayer]->opacity(), 0);
  EXPECT_EQ(stage->layer[Boat::kScrubLayer]->opacity(), 0);
  // The fades end at the extremes: bubbles and scrub layer are gone, the paint is fully opaque.
  EXPECT_EQ(stage->layer[Boat::kPaintLayer]->opacity(), 255);

  // Input opens 3 s after the last bar filled, with the panel and the category buttons in.
  ASSERT_TRUE(rt.runUntil([&] { return !view->touchLock; }, 3));
  EXPECT_EQ(stage->panel->position(), kPanelOpen);
  for (int c = 1; c <= 4; ++c) EXPECT_NEAR(stage->categoryButton[c]->positionX(), 80, 0.5) << c;
  // Opacity 130 marks the category being shown; the others stand at 255.
  EXPECT_EQ(stage->categoryButton[1]->opacity(), 130);
  EXPECT_GT(view->tool[4]->positionX(), 1024) << "the paint brush has left";
  rt.advance(0.6);

  // The first decoration completes the stage; the flags wave with the item's frames.
  const int cheersBefore = plays("Level Complete particle.mp3");
  tapItem(1, 3);
  EXPECT_TRUE(stage->flagA->isVisible());
  EXPECT_TRUE(stage->flagB->isVisible());
  // The tag turns to 5 with the first applied decoration; the locked-item test relies on it being
  // different until then.
  EXPECT_EQ(stage->boat->tag(), 5);
  EXPECT_EQ(plays("Level Complete particle.mp3"), cheersBefore + 1);
  rt.advance(0.35);
  // rfind with position 0 is a starts-with test, as the end of the name changes with each frame of
  // the flag.
  EXPECT_EQ(stage->flagA->file().rfind("TQD_200621_V33UBtn13An", 0), 0u) << stage->flagA->file();
  // Together with the 0.35 s above this makes 2.15 s since the tap, enough for the completion
  // sequence to bring in the next button.
  rt.advance(1.8);
  ASSERT_EQ(view->nextButton->position(), Vec2(960, 700));

  // Later decorations neither rerun the completion nor move the next button.
  rt.tap(stage->categoryButton[2]->position());
  EXPECT_EQ(view->n, 2);
  // Switching category locks input for a moment, and a tap made before it reopens would be lost.
  rt.advance(0.6);
  tapItem(2, 5);
  EXPECT_TRUE(stage->decoration[2]->isVisible());
  EXPECT_EQ(stage->decoration[2]->file(), "TQD_200621_V33UBtn25.png");
  tapItem(2, 7);
  EXPECT_EQ(stage->decoration[2]->file(), "TQD_200621_V33UBtn27.png") << "a second choice replaces the first";
  // Longer than a completion sequence takes, so a second run would have shown itself by now.
  rt.advance(2.5);
  EXPECT_EQ(plays("Level Complete particle.mp3"), cheersBefore + 1);
  EXPECT_EQ(view->nextButton->position(), Vec2(960, 700));
  EXPECT_TRUE(missingAssets.empty()) << missingAssets.front();

  rt.tap(view->nextButton->position());
  EXPECT_EQ(RSCENENO, 1);
  EXPECT_EQ(LEVEL_NO, 4);
  ASSERT_TRUE(rt.runUntil([] { return Director::get().runningScene()->layerClassName() == "LoadingScreen"; }, 1));
  EXPECT_TRUE(rt.runUntil([] { return Director::get().runningScene()->layerClassName() == "MedicalView"; }, 6));
}

TEST_F(BoatTest, ToolReleasedHalfWayReturnsKeepsItsBarAndRestartsItsSoundNextTime) {
  EnterBoat();
  rubClean(1);
  HintReport h = nextHint(3);
  // The scrubber: 30 hits, then the finger lifts.
  const int before = plays(kLoops[2 - 1]);
  // Each hit adds one to the bar, so this stops at about 30 of the hundred hits needed.
  rubOnto(h.worldPoints[0], kTarget, kProbes[1], [&] { return bar() >= 30; });
  const float reached = bar();
  EXPECT_GE(reached, 30);
  EXPECT_LT(reached, 100);
  EXPECT_EQ(view->done[2], 0);
  EXPECT_FALSE(view->loopSound.playing());
  EXPECT_FALSE(stage->particles[2]->isActive());
  // Noted right after the release, to show that a tool put down early starts no fade on its layer.
  const int bubbles = stage->layer[Boat::kBubbleLayer]->opacity();
  h = nextHint(1);
  EXPECT_EQ(view->tool[2]->position(), kToolsComeTo);
  EXPECT_FLOAT_EQ(bar(), reached) << "the bar keeps what was done";
  EXPECT_EQ(stage->layer[Boat::kBubbleLayer]->opacity(), bubbles);
  // Picked again it goes on from there; the sound and the water start again at the first hit.
  const int made = rubOnto(h.worldPoints[0], kTarget, kProbes[1], [&] { return view->done[2] == 1; });
  EXPECT_EQ(view->done[2], 1);
  // One start for each of the two strokes.
  EXPECT_EQ(plays(kLoops[2 - 1]), before + 2);
  // Starting from about 30, fewer than a hundred moves are enough; a bar that had been reset would
  // need them all.
  EXPECT_LT(made, 100);
}

TEST_F(BoatTest, ScrubberStopsItsFramesWhenReleasedAndTheCurrentCategoryButtonIgnoresTaps) {
  EnterBoat();
  rubClean(1);
  rubClean(2);
  HintReport h = nextHint(3);
  // The finger is kept down so that the running frames can be seen before the release.
  rubOnto(h.worldPoints[0], kTarget, kProbes[2], [&] { return bar() >= 10; }, 200, false);
  EXPECT_GT(view->tool[3]->numberOfRunningActions(), 0) << "the scrubber's frames run while it works";
  // The same finger point rubOnto worked around, so the tool is let go over the boat.
  rt.touchUp(kTarget - kProbes[2]);
  nextHint(1);
  EXPECT_EQ(view->tool[3]->numberOfRunningActions(), 0);
  // The hint for this tool was already taken by the wait above, hence the flag.
  rubClean(3, true);
  rubClean(4);
  ASSERT_TRUE(rt.runUntil([&] { return !view->touchLock; }, 4));
  rt.advance(0.6);
  const int taps = plays("Tap Button.mp3");
  rt.tap(stage->categoryButton[1]->position());
  // An accepted category tap plays this sound, so an unchanged count shows the tap was ignored.
  EXPECT_EQ(plays("Tap Button.mp3"), taps);
  EXPECT_FALSE(view->touchLock);
  rt.tap(stage->categoryButton[4]->position());
  EXPECT_EQ(view->n, 4);
  EXPECT_TRUE(view->touchLock);
  EXPECT_EQ(stage->categoryButton[4]->opacity(), 130);
  EXPECT_EQ(stage->categoryButton[1]->opacity(), 255);
  // The chosen list is moved into the panel and the previous one is parked far away.
  EXPECT_EQ(stage->decorations.list(4)->position(), Vec2(12, 12));
  EXPECT_EQ(stage->decorations.list(1)->position(), Vec2(100000, 100000));
  rt.advance(0.6);
  EXPECT_FALSE(view->touchLock);
}

TEST_F(BoatTest, WithoutALoadedVideoNoItemIsLocked) {
  // Set before entering, because the badges are decided while the stage is built.
  LockManage = false;
  EnterBoat();
  cleanTheBoat();
  for (int c = 1; c <= 4; ++c)
    for (int i = 1; i <= 8; ++i) EXPECT_FALSE(badge(c, i)->isVisible()) << c << " " << i;
  // Item 2 is one of the even items that carry a badge when locking is on; here it is applied at
  // once.
  tapItem(1, 2);
  EXPECT_TRUE(stage->flagA->isVisible());
  EXPECT_EQ(view->rewardLock.popup()->opacity(), rewardlock::kClosed) << "nothing is offered";
}

TEST_F(BoatTest, LockedItemOpensThePopupAndAnEarnedOneStaysFreeOnTheNextRun) {
  LockManage = true;
  EnterBoat();
  // With locking on, the even items of each category are locked and the odd ones are free.
  for (int c = 1; c <= 4; ++c)
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(badge(c, i)->isVisible(), i % 2 == 0) << c << " " << i;
  cleanTheBoat();
  rt.advance(0.6);
  tapItem(1, 4);
  EXPECT_FALSE(stage->flagA->isVisible()) << "a locked item is not applied";
  EXPECT_NE(stage->boat->tag(), 5);
  ASSERT_TRUE(rt.runUntil([&] { return view->rewardLock.popup()->opacity() == rewardlock::kOpen; }, 1));
  // The list is switched off under the pop-up, so it cannot be scrolled or tapped through it.
  EXPECT_FALSE(stage->decorations.list(1)->isEnabled());
  rt.tap(view->rewardLock.popup()->convertToWorldSpace(view->rewardLock.yesButton()->position()));
  // Category 1, item 4 gives 100 + 10 + 4.
  EXPECT_EQ(VID_CHECK[114], 1);
  // The badge goes with the yes itself, before the reward callback has run.
  EXPECT_FALSE(badge(1, 4)->isVisible());
  view->onUserEarnedReward();
  EXPECT_EQ(Settings::get().getInt("ActivityView_key_1_4"), 1);
  ASSERT_TRUE(rt.runUntil([&] { return view->rewardLock.popup()->opacity() == rewardlock::kClosed; }, 1));
  // The list comes back slightly after the pop-up reports closed, so a tap at once could still
  // miss.
  rt.advance(0.1);
  EXPECT_TRUE(stage->decorations.list(1)->isEnabled());
  tapItem(1, 4);
  EXPECT_TRUE(stage->flagA->isVisible()) << "after yes the next tap applies it";

  // The next run: the flags of this run are gone, the stored key keeps item (1, 4) free.
  std::fill(std::begin(VID_CHECK), std::end(VID_CHECK), 0);
  EnterBoat();
  EXPECT_FALSE(badge(1, 4)->isVisible());
  // Neither the neighbour in the same category nor the same item in another one is freed: the key
  // holds for one pair of category and item.
  EXPECT_TRUE(badge(1, 2)->isVisible());
  EXPECT_TRUE(badge(2, 4)->isVisible());
}
