// The tour the next buttons follow: dress-up, salon 1-4, outdoor 1 (which becomes 4), 2, 3,
// doctor 1-3, dance, cooking 1-6, then back to the activity selection.
#include <gtest/gtest.h>

#include "game/shell/globals.h"
#include "game/shell/tour.h"

namespace {

using tour::Activity;
using tour::Stop;

struct Leg {
  int levelNo, rsceneno;          // the stop being left
  int nextLevelNo, nextRsceneno;  // where the next button leads
};

// LEVEL_NO: 1 dress-up, 2 cooking, 3 outdoor, 4 doctor, 5 salon, 6 dance, 7 activity selection.
constexpr Leg kLegs[] = {
    {1, 1, 5, 1},  // dress-up -> salon
    {1, 3, 5, 1},  // dress-up has no sub-levels: whatever RSCENENO holds
    {5, 1, 5, 2}, {5, 2, 5, 3}, {5, 3, 5, 4},
    {5, 4, 3, 1},  // salon -> outdoor
    {3, 1, 3, 4},  // the sand boxes become the castle
    {3, 4, 3, 2}, {3, 2, 3, 3},
    {3, 3, 4, 1},  // outdoor -> doctor
    {4, 1, 4, 2}, {4, 2, 4, 3},
    {4, 3, 6, 1},  // doctor -> dance
    {6, 1, 2, 1},  // dance -> cooking
    {6, 4, 2, 1},  // the dance does not read RSCENENO
    {2, 1, 2, 2}, {2, 2, 2, 3}, {2, 3, 2, 4}, {2, 4, 2, 5}, {2, 5, 2, 6},
    {2, 6, 7, 1},  // cooking -> activity selection
};

class TourTest : public ::testing::TestWithParam<Leg> {};

TEST_P(TourTest, NextButtonLeadsToTheFollowingStop) {
  const Leg& leg = GetParam();
  LEVEL_NO = leg.levelNo;
  RSCENENO = leg.rsceneno;
  tour::Advance();
  EXPECT_EQ(LEVEL_NO, leg.nextLevelNo);
  EXPECT_EQ(RSCENENO, leg.nextRsceneno);
}

INSTANTIATE_TEST_SUITE_P(EveryLeg, TourTest, ::testing::ValuesIn(kLegs), [](const auto& info) {
  return "From" + std::to_string(info.param.levelNo) + "_" + std::to_string(info.param.rsceneno);
});

TEST(Tour, WalksEveryStopOnceFromDressUpToTheActivitySelection) {
  Stop at{Activity::DressUp, 1};
  int stops = 1;
  while (at.activity != Activity::ActivitySelection && stops < 100) {
    at = tour::NextStop(at);
    ++stops;
  }
  // 1 dress-up + 4 salon + 4 outdoor + 3 doctor + 1 dance + 6 cooking + the activity selection.
  EXPECT_EQ(stops, 20);
}

TEST(Tour, StopsOutsideTheTourLeaveForTheNextActivityOrEndIt) {
  // A sub-level the tour does not hold leaves its activity.
  EXPECT_EQ(tour::NextStop({Activity::Salon, 9}), (Stop{Activity::Outdoor, 1}));
  EXPECT_EQ(tour::NextStop({Activity::Cooking, 0}), (Stop{Activity::ActivitySelection, 1}));
  // The main screen and the activity selection are not on the tour.
  EXPECT_EQ(tour::NextStop({Activity::MainScreen, 1}), (Stop{Activity::ActivitySelection, 1}));
  EXPECT_EQ(tour::NextStop({Activity::ActivitySelection, 1}), (Stop{Activity::ActivitySelection, 1}));
}

}  // namespace
