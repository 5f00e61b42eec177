#include "game/shell/tour.h"

#include <cstddef>
#include <iterator>

#include "game/shell/globals.h"

namespace tour {

namespace {

constexpr std::size_t kStops = std::size(kTour);
constexpr Stop kEnd = kTour[kStops - 1];

// Index of the row `from` stands on, or of the activity's last row when its sub-level is not in
// the tour; kStops when the activity is not in it at all.
constexpr std::size_t RowOf(Stop from) {
  std::size_t last = kStops;
  for (std::size_t i = 0; i < kStops; ++i) {
    if (kTour[i].activity != from.activity) continue;
    if (kTour[i].subLevel == from.subLevel || StopsOf(from.activity) == 1) return i;
    last = i;
  }
  return last;
}

constexpr Stop Next(Stop from) {
  const std::size_t row = RowOf(from);
  return row + 1 < kStops ? kTour[row + 1] : kEnd;
}

constexpr bool EachStopOnce() {
  for (std::size_t i = 0; i < kStops; ++i)
    for (std::size_t j = i + 1; j < kStops; ++j)
      if (kTour[i] == kTour[j]) return false;
  return true;
}

static_assert(EachStopOnce(), "a stop in the tour twice would loop it");
static_assert(kEnd.activity == Activity::ActivitySelection, "the tour ends on the activity selection");
static_assert(Next({Activity::Dance, 5}) == Stop{Activity::Cooking, 1}, "the dance ignores RSCENENO");

}  // namespace

Stop NextStop(Stop from) { return Next(from); }

Stop CurrentStop() { return {static_cast<Activity>(LEVEL_NO), RSCENENO}; }

void Advance() {
  const Stop next = NextStop(CurrentStop());
  LEVEL_NO = LevelNo(next.activity);
  RSCENENO = next.subLevel;
}

}  // namespace tour
