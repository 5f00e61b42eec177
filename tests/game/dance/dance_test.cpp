/*
 * Drives the dance screen in the headless runtime by tapping its buttons and moving the clock by
 * hand, then reads the outcome from the dancers' current animations, the audio backend's call log
 * and the shell's globals. A pose press locks the buttons for half a second, so tests that press
 * again wait 0.6 s first unless the lock itself is under test. The next button arrives 2 s after
 * the first pose, and tests bracket that moment with checks at 1.9 s and 2.1 s. The wipe patterns
 * are tested apart from the screen, on bare progress bars in a scene of their own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/core/headless.h"
#include "engine/core/random.h"
#include "engine/platform/headless_audio.h"
#include "engine/render/progress.h"
#include "game/games/dance/dance_stage.h"
#include "game/games/dance/dance_view.h"
#include "game/shell/globals.h"
#include "game/shell/shell_fixture.h"

using namespace eng;

namespace {

class DanceTest : public testing_shell::ShellTest {
 protected:
  // The seed, the window size and the level are set before the scene is created, so the view is
  // built with them in place. A fatal failure here keeps the test body from running, so tests may
  // use the view without checking it.
  void SetUp() override {
    ShellTest::SetUp();
    audio = audio_;
    seedRandom(11);
    WinSize = {1024, 768};
    Director::get().view().setDesignResolutionSize(1024, 768);
    LEVEL_NO = 6;
    Director::get().runWithScene(DanceView::createScene());
    view = dynamic_cast<DanceView*>(Director::get().runningScene()->children().front().get());
    ASSERT_NE(view, nullptr);
    rt.advance(1.0);  // the buttons have risen and the lock is open
  }

  // The pose buttons are children of the front speaker, so their positions must be converted to
  // world space before they can be tapped.
  Vec2 poseButtonAt(int pose) { return view->frontSpeaker->convertToWorldSpace(view->poseButton[pose]->position()); }
  void press(int pose) { rt.tap(poseButtonAt(pose)); }
  // An empty string means that nothing plays on track 1, so a comparison fails cleanly instead of
  // reading a null entry.
  std::string anim(SkeletonNode* s) { return s->current(1) ? s->current(1)->animationName() : ""; }
  // The last play of a file whose name starts with the prefix.
  const AudioCall* lastPlay(const std::string& prefix) {
    // Searches from the newest call backwards. The result points into the backend's own log, so
    // read it before causing more sounds.
    for (auto it = audio->calls().rbegin(); it != audio->calls().rend(); ++it)
      if (it->op == "play" && it->file.rfind(prefix, 0) == 0) return &*it;
    return nullptr;
  }

  HeadlessRuntime& rt = runtime_;
  HeadlessAudioBackend* audio = nullptr;
  DanceView* view = nullptr;
};

}  // namespace

TEST_F(DanceTest, PoseButtonsRiseToTheirPlaces) {
  for (int i = 1; i <= DanceView::kPoses; ++i) {
    EXPECT_FLOAT_EQ(view->poseButton[i]->positionY(), 80) << i;
    EXPECT_FLOAT_EQ(view->poseButton[i]->positionX(), 70.0f + 145 * (i - 1)) << i;
  }
}

TEST_F(DanceTest, APoseLoopsItsTrackAndSetsTheDancersDances) {
  for (int pose : {1, 2, 4}) {
    press(pose);
    const AudioCall* play = lastPlay("TQD_200621_DanceSnd");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->file, "TQD_200621_DanceSnd" + std::to_string(pose) + ".mp3");
    EXPECT_TRUE(play->loop);
    const std::string dance = "Dance_" + std::to_string(pose);
    EXPECT_EQ(anim(view->boy1), dance);
    EXPECT_EQ(anim(view->boy2), dance);
    EXPECT_EQ(anim(view->girl), dance);
    EXPECT_TRUE(view->girl->current(1)->loop());
    EXPECT_EQ(view->poseButton[pose]->opacity(), 150);
    rt.advance(0.6);
  }
}

TEST_F(DanceTest, PoseThreeAlternatesTheGirlsHalfDances) {
  press(3);
  rt.step();
  EXPECT_EQ(anim(view->girl), "Dance_3_1");
  EXPECT_EQ(anim(view->boy1), "Dance_3");
  // The two waits land just after each switch: 1.7 s reaches the second half, and 1.7 + 1.6667 =
  // 3.3667 s reaches the first half again.
  rt.advance(1.7);
  EXPECT_EQ(anim(view->girl), "Dance_3_2");
  rt.advance(1.6667);
  EXPECT_EQ(anim(view->girl), "Dance_3_1");
  // Another pose stops the alternation.
  press(1);
  // Longer than two half dances, so an alternation still running would have replaced the girl's
  // new dance by now.
  rt.advance(4);
  EXPECT_EQ(anim(view->girl), "Dance_1");
}

TEST_F(DanceTest, PosesFiveAndSixGiveBothBoysOneRandomDance) {
  for (int pose : {5, 6}) {
    press(pose);
    const std::string b1 = anim(view->boy1);
    EXPECT_EQ(b1, anim(view->boy2));
    // Six characters of "Dance_" and one digit; the assertion also guards the index 6 read below.
    ASSERT_EQ(b1.size(), 7u);
    EXPECT_GE(b1[6], '1');
    EXPECT_LE(b1[6], '4');
    EXPECT_EQ(anim(view->girl), "Dance_" + std::to_string(pose));
    rt.advance(0.6);
  }
}

TEST_F(DanceTest, PressedPoseAndQuickSecondPoseAreIgnored) {
  press(2);
  // An accepted press starts a track and so lengthens the log; an unchanged length shows that the
  // press did nothing.
  const size_t calls = audio->calls().size();
  press(4);  // within 0.5 s: locked
  EXPECT_EQ(audio->calls().size(), calls);
  EXPECT_EQ(anim(view->girl), "Dance_2");
  rt.advance(0.6);
  press(2);  // its own button is at 150
  EXPECT_EQ(audio->calls().size(), calls);
  press(4);
  EXPECT_EQ(anim(view->girl), "Dance_4");
}

TEST_F(DanceTest, IdleCycleNeverRestartsAfterAPose) {
  EXPECT_TRUE(view->isScheduled("CharAnimation"));
  press(1);
  EXPECT_FALSE(view->isScheduled("CharAnimation"));
  rt.advance(30);
  EXPECT_EQ(anim(view->girl), "Dance_1");
  EXPECT_EQ(anim(view->boy1), "Dance_1");
}

TEST_F(DanceTest, NextButtonRestartsTheMusicQuietlyAndLeadsToCooking) {
  press(6);
  rt.advance(1.9);
  EXPECT_GT(view->nextButton->positionX(), 10000);
  rt.advance(0.2);
  EXPECT_EQ(view->nextButton->position(), Vec2(960, 700));
  // Taken before the tap, so that the later check asks about the dance track and not about the
  // music that replaces it.
  const int dance = view->danceMusicId;
  rt.tap(view->nextButton->position());
  EXPECT_FALSE(audio->isPlaying(dance));
  const AudioCall* play = lastPlay("TQD_200621_BGMusic");
  ASSERT_NE(play, nullptr);
  EXPECT_TRUE(play->loop);
  EXPECT_FLOAT_EQ(play->volume, 0.2f);
  EXPECT_EQ(musicID, play->id);
  EXPECT_EQ(RSCENENO, 1);
  EXPECT_EQ(LEVEL_NO, 2);
  rt.step();
  EXPECT_EQ(Director::get().runningScene()->layerClassName(), "LoadingScreen");
}

TEST_F(DanceTest, NextButtonWithSoundOffRestartsTheMusicSilently) {
  // With sound off the music is still started, at volume zero, and its id is still stored in the
  // global.
  MUSIC = 0;
  press(2);
  rt.advance(2.1);
  rt.tap(view->nextButton->position());
  const AudioCall* play = lastPlay("TQD_200621_BGMusic");
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(musicID, play->id);
  EXPECT_FLOAT_EQ(play->volume, 0.0f);
}

TEST_F(DanceTest, NextButtonComesTwoSecondsAfterTheFirstPoseAndLaterPosesDoNotDelayIt) {
  press(1);
  rt.advance(1.5);
  press(2);  // the lock of the first press is long open
  ASSERT_EQ(view->poseButton[2]->opacity(), 150);
  rt.advance(0.4);
  // This is 1.9 s after the first press. Had the second press restarted the wait, the button would
  // come only at 3.5 s and the check at 2.1 s would fail.
  EXPECT_GT(view->nextButton->positionX(), 10000);
  rt.advance(0.2);  // 2.1 s after the first press
  EXPECT_EQ(view->nextButton->position(), Vec2(960, 700));
  EXPECT_EQ(view->nextButton->opacity(), 255);
  // A pose after it has come leaves it where it is, pulsing.
  rt.advance(1.0);
  press(3);
  rt.advance(2.5);
  EXPECT_EQ(view->nextButton->position(), Vec2(960, 700));
  // A second arrival would add another pulse on top of the first, so one running action shows that
  // it was not started twice.
  EXPECT_EQ(view->nextButton->numberOfRunningActions(), 1);
}

TEST_F(DanceTest, TheStageFramesHandlesStandOnScreenAtBothSides) {
  Node* frame = nullptr;
  std::vector<Node*> handles;
  std::function<void(Node*)> walk = [&](Node* n) {
    if (n->imageFile() == "TQD_200621_V6Speaker3.png") frame = n;
    if (n->imageFile().rfind("TQD_200621_V6Speaker3Hndl", 0) == 0) handles.push_back(n);
    for (const auto& c : n->children()) walk(c.get());
  };
  walk(view);
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(handles.size(), 4u);
  int left = 0, right = 0;
  for (Node* h : handles) {
    EXPECT_EQ(h->parent(), frame) << h->imageFile();
    // The handles are placed relative to the frame, so only the world box tells whether they are
    // on the 1024 wide screen.
    const Rect box = h->worldBoundingBox();
    EXPECT_GE(box.minX(), 0) << h->imageFile();
    EXPECT_LE(box.maxX(), 1024) << h->imageFile();
    (box.midX() < 512 ? left : right) += 1;
  }
  EXPECT_EQ(left, 2);
  EXPECT_EQ(right, 2);
}

TEST(DanceWipe, PatternsFollowTheirStepsOverACycle) {
  HeadlessRuntime rt;
  auto scene = Scene::create();
  ProgressTimer* bars[5] = {};
  for (int p = 1; p <= 4; ++p) {
    auto bar = ProgressTimer::create(Sprite::create());
    bars[p] = scene->addChild(std::move(bar));
    bars[p]->runAction(dance::WipePattern(p));
  }
  Director::get().runWithScene(std::move(scene));
  // Index 0 is a filler so that patterns keep their numbers from 1. Percentages are elapsed time
  // over wipe length: at 2.0 s pattern 3 is 1.0 s into its 1.5 s wipe, giving 66.7, and at 5.25 s
  // pattern 1 is 0.25 s into its next one, giving 16.7.
  struct Sample {
    double t;
    float percent[5];
    bool visible[5];
  };
  // Pattern 1 wipes 0..1.5 s, 2 wipes 1.5..2.5 s, 3 wipes 1..2.5 s, 4 wipes 0..1 s; then blinks.
  const Sample samples[] = {
      {0.5, {0, 33.3f, 0, 0, 50}, {1, 1, 1, 1, 1}},
      {1.5, {0, 100, 0, 33.3f, 100}, {1, 1, 1, 1, 1}},
      {2.0, {0, 100, 50, 66.7f, 100}, {1, 1, 1, 1, 1}},
      {3.25, {0, 100, 100, 100, 100}, {1, 0, 0, 0, 0}},
      {3.75, {0, 100, 100, 100, 100}, {1, 1, 1, 1, 1}},
      {4.25, {0, 100, 100, 100, 100}, {1, 0, 0, 0, 0}},
      {5.25, {0, 16.7f, 0, 0, 25}, {1, 1, 1, 1, 1}},  // the next cycle has begun
  };
  double now = 0;
  for (const Sample& s : samples) {
    // Sample times count from the start, so the clock moves by the difference; the samples must
    // stay in ascending order.
    rt.advance(s.t - now);
    now = s.t;
    for (int p = 1; p <= 4; ++p) {
      EXPECT_NEAR(bars[p]->percentage(), s.percent[p], 0.5) << "pattern " << p << " at " << s.t;
      EXPECT_EQ(bars[p]->isVisible(), s.visible[p]) << "pattern " << p << " at " << s.t;
    }
  }
  for (int p = 1; p <= 4; ++p) EXPECT_DOUBLE_EQ(dance::WipeCycleSeconds(p), 5.0);
}
