// The rub meter through the step machine, on a fixture stage of the outdoor frame with one
// rubbing tool: a sponge rubbed over a target area while a layer fades in.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/platform/headless_audio.h"
#include "engine/render/progress.h"
#include "game/games/outdoor/activity_view.h"
#include "game/outdoor/outdoor_fixture.h"

using namespace eng;

namespace {

constexpr int kRubStage = 10;  // no real stage has this number
constexpr Vec2 kSpongeAt{850, 100};
constexpr Vec2 kAreaCentre{500, 400};  // a 200 x 200 target
constexpr Vec2 kOutside{850, 650};
constexpr const char* kSound = "TQD_200621_BoatSpongSnd.mp3";

int gStarts = 0;     // how often the tool's effects were started with its sound
Sprite* gLayer = nullptr;

void startEffects(ActivityView&, const outdoor::DragStep&) { ++gStarts; }
void paint(ActivityView&, const outdoor::DragStep&) { gLayer->setOpacity(gLayer->opacity() + 2); }
void finish(ActivityView& v, const outdoor::DragStep&) {
  v.rubMeter.leave();
  ActivityView* view = &v;
  v.sendToolHome(1, nullptr, [view] { view->scheduleAllTouchSet(0.5); });
}

constexpr steps::Rubbing<ActivityView> kSponge{kSound, 1, startEffects, paint};

constexpr outdoor::DragStep kDrags[] = {
    {.done = 1, .held = 1, .tool = 1, .target = steps::Rect<ActivityView>(400, 300, 200, 200), .onHit = finish,
     .rub = &kSponge},
};

constexpr outdoor::HintRow kHints[] = {
    {1, nullptr, hint::Kind::Move, {outdoor::ToolAt, 1}, hint::Fixed<ActivityView>(500, 400)},
};

class RubStage : public outdoor::Stage {
 public:
  void build(ActivityView& v) override {
    v.tool[1] = Gen.GetSprite(&v, 1.0f, "TQD_200621_V31SupadiShd.png", kSpongeAt, 5);
    gLayer = Gen.GetSprite(&v, 1.0f, "TQD_200621_V31Sand1.png", kAreaCentre, 1, 0);
    v.progressBar = Gen.GetHorizontalProgress(&v, 1.0f, "TQD_200621_V33ProgressB.png", "TQD_200621_V33ProgressF.png",
                                              kParkPosition);
    v.rubMeter.enter({512, 700}, 0.5f);
    v.scheduleAllTouchSet(1.0);
  }
  outdoor::Script script() const override { return {kDrags, {}, kHints}; }
};

const bool kRegistered = outdoor::Stages::add(kRubStage, [] { return std::unique_ptr<outdoor::Stage>(new RubStage()); });

class RubMeterTest : public outdoortest::OutdoorFixture {
 protected:
  void SetUp() override {
    OutdoorFixture::SetUp();
    ASSERT_TRUE(kRegistered);
    gStarts = 0;
    gLayer = nullptr;
    Enter(kRubStage);
    audio = dynamic_cast<HeadlessAudioBackend*>(AudioEngine::backend());
    ASSERT_NE(audio, nullptr);
    nextHint();
  }

  // Picks the sponge (the finger stays down).
  void pick() {
    rt.touchDown(kSpongeAt);
    rt.step();
    ASSERT_EQ(view->held[1], 1);
  }
  // n moves over the target area, each to a new point inside it.
  void hits(int n) {
    for (int i = 0; i < n; ++i) {
      rt.touchMove(kAreaCentre + Vec2{static_cast<float>(i % 2 ? 30 : -30), 0});
      rt.step();
    }
  }
  void misses(int n) {
    for (int i = 0; i < n; ++i) {
      rt.touchMove(kOutside + Vec2{static_cast<float>(i % 2 ? 10 : -10), 0});
      rt.step();
    }
  }
  int plays() const { return count("play"); }
  int stops() const { return count("stop"); }
  int count(const char* op) const {
    int n = 0;
    for (const AudioCall& c : audio->calls())
      if (c.op == op && (c.file.empty() || c.file.find(kSound) != std::string::npos)) ++n;
    return n;
  }
  float percent() const { return view->progressBar->percentage(); }

  HeadlessAudioBackend* audio = nullptr;
};

}  // namespace

TEST_F(RubMeterTest, HundredHittingMovesFillTheBarAndEndTheStepAtOnce) {
  pick();
  hits(99);
  EXPECT_EQ(view->done[1], 0);
  EXPECT_FLOAT_EQ(percent(), 99);
  EXPECT_EQ(gLayer->opacity(), 198);
  EXPECT_EQ(plays(), 1) << "the looped sound starts once";
  EXPECT_EQ(gStarts, 1);
  EXPECT_TRUE(audio->calls().back().op != "stop");
  hits(1);
  EXPECT_EQ(view->done[1], 1);
  EXPECT_FLOAT_EQ(percent(), 100);
  EXPECT_EQ(stops(), 1);
  EXPECT_FALSE(view->loopSound.playing());
  // The finger is still down: later moves neither raise the bar nor work the layer.
  hits(5);
  EXPECT_FLOAT_EQ(percent(), 100);
  EXPECT_EQ(gLayer->opacity(), 200);
  EXPECT_EQ(plays(), 1);
  rt.touchUp(kAreaCentre);
  rt.advance(0.6);
  EXPECT_EQ(view->tool[1]->position(), kSpongeAt);
}

TEST_F(RubMeterTest, ReleaseHalfwayKeepsTheBarStopsTheSoundAndTheNextHitStartsItAgain) {
  pick();
  hits(40);
  rt.touchUp(kAreaCentre);
  EXPECT_EQ(stops(), 1);
  EXPECT_FALSE(view->loopSound.playing());
  nextHint(1);
  EXPECT_FLOAT_EQ(percent(), 40);
  EXPECT_EQ(gLayer->opacity(), 80);
  EXPECT_EQ(view->tool[1]->position(), kSpongeAt);

  pick();
  misses(3);
  EXPECT_EQ(plays(), 1) << "only a hit starts the sound";
  hits(1);
  EXPECT_EQ(plays(), 2);
  EXPECT_EQ(gStarts, 2);
  EXPECT_FLOAT_EQ(percent(), 41);
  hits(59);
  EXPECT_EQ(view->done[1], 1);
}

TEST_F(RubMeterTest, MovesThatMissChangeNothingWhileTheSoundPlaysOn) {
  pick();
  hits(3);
  misses(10);
  EXPECT_FLOAT_EQ(percent(), 3);
  EXPECT_EQ(gLayer->opacity(), 6);
  EXPECT_EQ(stops(), 0);
  EXPECT_TRUE(view->loopSound.playing());
}

TEST_F(RubMeterTest, QuarterStepsFillTheBarOnTheEightiethRub) {
  // Rubs of 1.25 (four germs of twenty rubs each) fill the bar exactly on the 80th.
  for (int i = 1; i < 80; ++i) ASSERT_FALSE(view->rubMeter.rub(nullptr, 1.25f).full) << i;
  const RubMeter::Stroke last = view->rubMeter.rub(nullptr, 1.25f);
  EXPECT_TRUE(last.full);
  EXPECT_FALSE(last.soundStarted);
  EXPECT_FLOAT_EQ(view->rubMeter.percent(), 100);
  EXPECT_FALSE(view->loopSound.playing());
}
