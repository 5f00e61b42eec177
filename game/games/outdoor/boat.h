#pragma once
// Outdoor stage 3: a rocking boat is soaped with the sponge, rinsed with the water pipe, scrubbed
// and painted, each tool rubbed over it until the bar is full; then a panel of four categories of
// eight decorations opens, items 2, 4, 6 and 8 of each behind the reward lock. The first
// decoration completes the stage; decorating stays open.
#include "engine/particles/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "game/games/outdoor/activity_view.h"
#include "game/toolkit/category_picker.h"

namespace outdoor {

class Boat : public Stage {
 public:
  static constexpr int kSponge = 1;  // tool indices, also the steps they do
  static constexpr int kPipe = 2;
  static constexpr int kScrubber = 3;
  static constexpr int kBrush = 4;
  static constexpr int kDecorating = 5;  // the step that stays open
  static constexpr int kCategories = 4;
  static constexpr int kItems = 8;
  // The boat's layers, bottom to top.
  static constexpr int kScrubLayer = 1;
  static constexpr int kDustLayer = 2;
  static constexpr int kBubbleLayer = 3;
  static constexpr int kPaintLayer = 4;
  static constexpr int kFirstDecorated = 5;  // the boat's tag once a decoration is on
  static constexpr eng::Vec2 kToolPlace{900, 60};
  static constexpr eng::Vec2 kBarPlace{512, 700};
  static constexpr eng::Vec2 kTargetAt{508, 359};

  void build(ActivityView& v) override;
  Script script() const override;
  void panelButtonTouched(ActivityView& v, eng::ui::Button* sender, eng::ui::TouchEventType type) override;
  void attachLock(ActivityView& v, rewardlock::RewardLock& lock) override;

  eng::Sprite* boat = nullptr;
  eng::Sprite* layer[5] = {};
  eng::Sprite* target = nullptr;  // the area every tool rubs; it does not rock
  eng::ParticleSystem* particles[5] = {};
  eng::Sprite* flagA = nullptr;
  eng::Sprite* flagB = nullptr;
  eng::Sprite* decoration[kCategories + 1] = {};  // 2..4: the decoration each category puts on
  eng::Sprite* categoryButton[kCategories + 1] = {};
  eng::Sprite* panel = nullptr;
  picker::CategoryPicker decorations;
};

}  // namespace outdoor
