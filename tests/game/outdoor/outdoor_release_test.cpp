// Releases short of the target over the drag steps of the castle, clay and boat stages: each tool
// goes back to where it was picked up, its step stays open and its hint comes back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/progress.h"
#include "game/games/outdoor/clay_castles.h"
#include "outdoor_fixture.h"

using namespace eng;
using outdoortest::OutdoorFixture;

namespace {

class OutdoorReleaseTest;

struct ReleaseCase {
  const char* name;
  int stage;
  int step;  // the drag step, its tool and its held flag
  Vec2 home;
  Vec2 probeOffset;
  std::vector<Vec2> probePath;  // where the probe is carried, clear of the target
  std::function<void(OutdoorReleaseTest&)> before;  // plays the steps before this one
};

class OutdoorReleaseTest : public OutdoorFixture, public testing::WithParamInterface<ReleaseCase> {
 public:
  using OutdoorFixture::nextHint;
  using OutdoorFixture::rt;
  using OutdoorFixture::rubOnto;
  using OutdoorFixture::view;
  // The boat's tools rubbed clean up to (not including) `step`.
  void rubBoatUpTo(int step) {
    constexpr Vec2 kProbes[4] = {{0, 0}, {-80, 175}, {-80, 70}, {-80, 90}};
    for (int k = 1; k < step; ++k) {
      nextHint();
      rubOnto({900, 60}, {508, 359}, kProbes[k - 1], [&] { return view->done[k] == 1; });
      ASSERT_EQ(view->done[k], 1);
    }
  }
  void dragProbe(Vec2 from, std::vector<Vec2> path, Vec2 offset) { dragProbeThrough(from, std::move(path), offset); }
};

const ReleaseCase kCases[] = {
    {"CastleBox", 4, 1, {435, 95}, {0, 0}, {{800, 95}, {800, 600}}, nullptr},
    {"ClayBucket", 2, 1, {860, 100}, {-150, 0}, {{400, 600}}, nullptr},
    {"ClayMould", 2, 2, {590, 165}, {0, 0}, {{900, 600}},
     [](OutdoorReleaseTest& t) {
       t.nextHint();
       t.dragProbe({860, 100}, {{234, 86}, {590, 220}}, {-150, 0});
       ASSERT_EQ(t.view->done[1], 1);
     }},
    {"BoatSponge", 3, 1, {900, 60}, {0, 0}, {{900, 600}}, nullptr},
    {"BoatWaterPipe", 3, 2, {900, 60}, {-80, 175}, {{960, 600}}, [](OutdoorReleaseTest& t) { t.rubBoatUpTo(2); }},
    {"BoatScrubber", 3, 3, {900, 60}, {-80, 70}, {{960, 600}}, [](OutdoorReleaseTest& t) { t.rubBoatUpTo(3); }},
    {"BoatPaintBrush", 3, 4, {900, 60}, {-80, 90}, {{960, 600}}, [](OutdoorReleaseTest& t) { t.rubBoatUpTo(4); }},
};

}  // namespace

TEST_P(OutdoorReleaseTest, ToolGoesBackAndItsStepStaysOpen) {
  const ReleaseCase& c = GetParam();
  Enter(c.stage);
  if (c.before) c.before(*this);
  const HintReport h = nextHint();
  ASSERT_EQ(h.kind, c.step == 1 && c.stage == 2 ? "double-move" : "move");
  expectPoint(h.worldPoints[0], c.home, "the hint starts at the tool");
  const float bar = view->progressBar ? view->progressBar->percentage() : 0;
  dragProbeThrough(c.home, c.probePath, c.probeOffset);
  EXPECT_EQ(view->held[c.step], 0);
  EXPECT_EQ(view->done[c.step], 0);
  const HintReport again = nextHint(1);
  EXPECT_EQ(view->tool[c.step]->position(), c.home);
  EXPECT_EQ(again.kind, h.kind);
  expectPoint(again.worldPoints.back(), h.worldPoints.back(), "the same target");
  EXPECT_FALSE(view->touchLock);
  if (view->progressBar) {
    EXPECT_FLOAT_EQ(view->progressBar->percentage(), bar);
  }
  if (c.stage == 2 && c.step == 2) {
    auto* clay = static_cast<outdoor::ClayCastles*>(view->stage());
    EXPECT_TRUE(clay->mouldShadow->isVisible());
    EXPECT_FALSE(clay->castle[1]->isVisible());
  }
}

INSTANTIATE_TEST_SUITE_P(Outdoor, OutdoorReleaseTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ReleaseCase>& info) { return std::string(info.param.name); });
