#pragma once
// The tour: the fixed order in which the mini-games' next buttons lead through the activities and
// their sub-levels, ending on the activity selection. A next button moves LEVEL_NO and RSCENENO
// from the stop being left to the one after it; the loading screen then opens that stop.

namespace tour {

// The values of LEVEL_NO.
enum class Activity : int {
  MainScreen = 0,
  DressUp = 1,
  Cooking = 2,
  Outdoor = 3,
  Doctor = 4,
  Salon = 5,
  Dance = 6,
  ActivitySelection = 7,
};
constexpr int LevelNo(Activity a) { return static_cast<int>(a); }

struct Stop {
  Activity activity;
  int subLevel;  // RSCENENO; 1 for dress-up, the dance and the activity selection
};
constexpr bool operator==(Stop a, Stop b) { return a.activity == b.activity && a.subLevel == b.subLevel; }

inline constexpr Stop kTour[] = {
    {Activity::DressUp, 1},
    {Activity::Salon, 1},
    {Activity::Salon, 2},
    {Activity::Salon, 3},
    {Activity::Salon, 4},
    // Stage 1 rebuilds itself as stage 4 (the castle) before any next button shows.
    {Activity::Outdoor, 1},
    {Activity::Outdoor, 4},
    {Activity::Outdoor, 2},
    {Activity::Outdoor, 3},
    {Activity::Doctor, 1},
    {Activity::Doctor, 2},
    {Activity::Doctor, 3},
    {Activity::Dance, 1},
    {Activity::Cooking, 1},
    {Activity::Cooking, 2},
    {Activity::Cooking, 3},
    {Activity::Cooking, 4},
    {Activity::Cooking, 5},
    {Activity::Cooking, 6},
    {Activity::ActivitySelection, 1},
};

// How many stops of the tour are the activity's.
constexpr int StopsOf(Activity a) {
  int n = 0;
  for (const Stop& s : kTour) n += s.activity == a ? 1 : 0;
  return n;
}

// The stop after `from`. An activity with a single stop (dress-up, the dance) matches whatever
// its sub-level; a sub-level the tour does not hold leaves its activity for the next one; an
// activity outside the tour ends it on the activity selection.
Stop NextStop(Stop from);
// The stop LEVEL_NO and RSCENENO name.
Stop CurrentStop();
// LEVEL_NO and RSCENENO := the stop after the current one.
void Advance();

}  // namespace tour
