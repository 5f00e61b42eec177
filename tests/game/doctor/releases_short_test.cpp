// Every drag step of the eye and bath treatments released short of its target: the step stays
// open, the tool flies home to its slot at full opacity (the maze's ball stays where it was let
// go) and the same hint comes back.
#include <gtest/gtest.h>

#include "game/doctor/doctor_fixture.h"

using namespace eng;

namespace {

struct ShortRelease {
  const char* name;
  int treatment;
  int step;
  int held;
  int tool;
  Vec2 releasedAt;  // the finger, clear of the step's target
  bool goesHome;
};

constexpr ShortRelease kReleases[] = {
    {"eye_brush", 2, 1, 1, 1, {450, 300}, true},
    {"eye_bandage", 2, 2, 2, 2, {600, 600}, true},
    {"eye_towel", 2, 3, 3, 3, {200, 150}, true},
    {"eye_dropper", 2, 6, 6, 4, {640, 400}, true},
    {"eye_spray", 2, 7, 7, 5, {600, 400}, true},
    {"bath_sponge", 3, 1, 1, 1, {300, 500}, true},
    {"bath_tub", 3, 2, 2, 2, {300, 500}, true},
    {"bath_tweezers", 3, 3, 3, 3, {300, 600}, true},
    {"ear_ball", 3, 5, 5, 5, {400, 384}, false},
};

class TreatmentReleaseTest : public doctortest::DoctorFixture, public testing::WithParamInterface<ShortRelease> {
 protected:
  void SetUp() override {
    DoctorFixture::SetUp();
    open(GetParam().treatment);
  }
};

TEST_P(TreatmentReleaseTest, StepStaysOpenAndItsHintComesBack) {
  const ShortRelease& r = GetParam();
  const int first = r.treatment == 2 ? 0 : 1;
  for (int k = first; k < r.step; ++k) {
    if (r.treatment == 2) {
      playEyeStep(k);
    } else {
      playBathStep(k);
    }
  }
  const HintReport h = nextHint(13);
  ASSERT_FALSE(h.worldPoints.empty());
  rt.touchDown(h.worldPoints[0]);
  ASSERT_EQ(view->held[r.held], 1);
  walk({h.worldPoints[0], r.releasedAt});
  const size_t shown = hints.size();
  rt.touchUp(r.releasedAt);
  EXPECT_EQ(view->held[r.held], 0);
  EXPECT_EQ(view->done[r.step], 0);
  if (r.goesHome) {
    ASSERT_EQ(hints.size(), shown);
    rt.advance(0.5);
    EXPECT_EQ(view->tool[r.tool]->position(), kParkPosition);
    EXPECT_TRUE(view->slot[r.tool]->isVisible());
    EXPECT_EQ(view->slot[r.tool]->opacity(), 255);
    ASSERT_EQ(hints.size(), shown + 1) << "the same hint, 0.5 s after the release";
    EXPECT_EQ(hints.back().kind, h.kind);
    ASSERT_EQ(hints.back().worldPoints.size(), h.worldPoints.size());
    for (size_t i = 0; i < h.worldPoints.size(); ++i) {
      EXPECT_NEAR(hints.back().worldPoints[i].x, h.worldPoints[i].x, 0.5) << i;
      EXPECT_NEAR(hints.back().worldPoints[i].y, h.worldPoints[i].y, 0.5) << i;
    }
  } else {
    // The ball lies where it was let go (15 above the finger); its hint starts there at once.
    EXPECT_EQ(view->tool[r.tool]->position(), (r.releasedAt + Vec2{0, 15}));
    ASSERT_EQ(hints.size(), shown + 1);
    EXPECT_NEAR(hints.back().worldPoints[0].x, r.releasedAt.x, 0.5);
    EXPECT_NEAR(hints.back().worldPoints[0].y, r.releasedAt.y + 15, 0.5);
  }
  EXPECT_FALSE(view->loopSound.playing());
}

INSTANTIATE_TEST_SUITE_P(DragSteps, TreatmentReleaseTest, testing::ValuesIn(kReleases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
