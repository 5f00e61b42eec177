#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/core/events.h"
#include "engine/core/node.h"
#include "game/menus/menu_tables.h"

namespace eng {
class Sprite;
}

// The sub-levels of the activity LEVEL_NO names; the choice sets RSCENENO (1-based) and enters the
// activity's scene. Taps wait 0.75 s after the build.
class SubLevelScreen : public eng::Layer {
 public:
  static std::unique_ptr<eng::Scene> createScene();
  std::string className() const override { return "SubLevelScreen"; }
  bool init() override;
  void AllTouchSet() { touchLock = false; }

  int subLevelCount() const { return buttonCount; }
  eng::Sprite* subLevelButton(int subLevel) const { return buttons[static_cast<size_t>(subLevel - 1)]; }

  bool touchLock = false;

 private:
  bool onTouchBegan(eng::Touch* touch);
  void onKeyReleased(int key);
  void chooseSubLevel(int subLevel);

  eng::Sprite* channelIcon = nullptr;
  eng::Sprite* iconAdFrame = nullptr;
  eng::Sprite* background = nullptr;
  eng::Sprite* backButton = nullptr;
  eng::Sprite* moreGamesButton = nullptr;
  eng::Sprite* titlePlate = nullptr;
  std::array<eng::Sprite*, menus::kMaxSubLevels> buttons{};
  int buttonCount = 0;
};
