#pragma once
// Outdoor stage 2: four times over, a lump of clay is scooped with the bucket and poured into the
// mould, the mould is pressed onto one of four places and lifted off, leaving a castle; then each
// castle is tapped into a finished one with a puff.
#include "engine/render/sprite.h"
#include "game/games/outdoor/activity_view.h"

namespace outdoor {

class ClayCastles : public Stage {
 public:
  static constexpr int kBucket = 1;  // tool indices
  static constexpr int kMould = 2;
  static constexpr int kCastles = 4;
  static constexpr eng::Vec2 kBucketPlace{860, 100};
  static constexpr eng::Vec2 kMouldPlace{590, 165};

  void build(ActivityView& v) override;
  Script script() const override;

  eng::Sprite* lump[kCastles + 1] = {};
  eng::Sprite* castle[kCastles + 1] = {};
  eng::Sprite* finished[kCastles + 1] = {};  // the finished castles, once tapped
  eng::Sprite* mouldClay = nullptr;
  eng::Sprite* mouldShadow = nullptr;
  eng::Sprite* bucketClay = nullptr;
};

}  // namespace outdoor
