#pragma once
// The salon's hair styling sub-level, as the frame and the tests see it: the strands, the tool row
// and the effects of the five tools.
#include <array>

#include "game/games/salon/hair_layout.h"
#include "game/games/salon/saloon_view.h"

namespace eng {
class ParticleSystem;
class MotionStreak;
}  // namespace eng

namespace salon::hair {

// The chosen tool (SaloonView::stepCounter); 0 is none.
enum Tool : int { kNoTool, kComb, kDryer, kStraightener, kCurler, kScissors, kToolCount = kScissors };

// A strand's full length below its root, in design units, and the shortest a cut leaves it (as a
// share of the full length).
constexpr float kFullLength = 210;
constexpr float kShortest = 0.14f;

struct HairNodes {
  std::array<eng::Sprite*, kStrands> strands{};     // strand n is strands[n - 1]
  std::array<eng::Sprite*, kToolCount + 1> buttons{};  // by tool
  eng::MotionStreak* trail = nullptr;
  eng::ParticleSystem* blower = nullptr;
};

class HairLevel : public SalonLevel {
 public:
  using SalonLevel::SalonLevel;
  virtual const HairNodes& nodes() const = 0;
  // Puts every strand back at its rest place and rotation.
  virtual void resetMakeup() = 0;
};

}  // namespace salon::hair
