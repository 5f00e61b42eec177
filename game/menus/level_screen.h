#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/core/events.h"
#include "engine/core/node.h"

namespace eng {
class Sprite;
}

// The activity selection: six picture buttons; the choice sets LEVEL_NO and leads into dress-up or
// dance directly, or to the sub-level selection. Taps wait 0.75 s after the build.
class LevelScreen : public eng::Layer {
 public:
  static std::unique_ptr<eng::Scene> createScene();
  std::string className() const override { return "LevelScreen"; }
  bool init() override;
  void AllTouchSet() { touchLock = false; }

  bool touchLock = false;

 private:
  bool onTouchBegan(eng::Touch* touch);
  void onKeyReleased(int key);
  void chooseActivity(int index);

  eng::Sprite* channelIcon = nullptr;
  eng::Sprite* iconAdFrame = nullptr;
  eng::Sprite* background = nullptr;
  eng::Sprite* homeButton = nullptr;
  eng::Sprite* moreGamesButton = nullptr;
  eng::Sprite* titlePlate = nullptr;
  std::array<eng::Sprite*, 6> activityButtons{};  // in the order of menus::kActivityButtons
};
