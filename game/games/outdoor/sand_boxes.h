#pragma once
// Outdoor stage 1: the shovel digs three trenches, then the bucket carries the six sand piles
// into four boxes; after the fourth box the scene rebuilds itself as the castle stage.
#include "engine/render/progress.h"
#include "engine/render/sprite.h"
#include "game/games/outdoor/activity_view.h"

namespace outdoor {

class SandBoxes : public Stage {
 public:
  static constexpr int kShovel = 1;  // tool indices
  static constexpr int kBucket = 2;
  static constexpr int kFirstPourStep = 3;
  static constexpr int kLastPourStep = 6;
  static constexpr eng::Vec2 kBoxPlace{435, 95};
  static constexpr eng::Vec2 kToolPlace{865, 60};

  void build(ActivityView& v) override;
  Script script() const override;

  // The pile the bucket is filled from in a pour step (3..6) at the current n.
  eng::Sprite* pileFor(int step, int n) const;
  // The box a pour step (3..6) fills.
  eng::Sprite* boxFor(int step) const { return box[step - 2]; }

  eng::ProgressTimer* bar[4] = {};
  eng::Sprite* pileA[4] = {};
  eng::Sprite* pileB[4] = {};
  eng::Sprite* box[5] = {};
  eng::Sprite* boxSand[5] = {};
  eng::Sprite* bucketSand = nullptr;
};

}  // namespace outdoor
