#pragma once
// Checks of the hints a scene reported to the hint observer.
#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "game/toolkit/generator.h"

namespace hinttest {

// A move hint from `from` to `to` (world points, within half a unit).
inline void ExpectMoveHint(const HintReport& h, eng::Vec2 from, eng::Vec2 to) {
  ASSERT_EQ(h.kind, "move");
  ASSERT_EQ(h.worldPoints.size(), 2u);
  EXPECT_NEAR(h.worldPoints[0].x, from.x, 0.5);
  EXPECT_NEAR(h.worldPoints[0].y, from.y, 0.5);
  EXPECT_NEAR(h.worldPoints[1].x, to.x, 0.5);
  EXPECT_NEAR(h.worldPoints[1].y, to.y, 0.5);
}

}  // namespace hinttest
