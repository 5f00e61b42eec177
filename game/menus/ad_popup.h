#pragma once
#include <memory>
#include <string>

#include "engine/core/events.h"
#include "engine/core/node.h"

namespace eng {
class Sprite;
}

// The more-games pop-up, pushed over a mini-game by its level button and back key.
class Ad_Popup : public eng::Layer {
 public:
  static std::unique_ptr<eng::Scene> createScene();
  std::string className() const override { return "Ad_Popup"; }
  bool init() override;
  // Pushed over a mini-game: it lays out by the design that scene is shown on.
  static constexpr bool kShownOverRunningScene = true;

 private:
  bool onTouchBegan(eng::Touch* touch);
  void onKeyReleased(int key);
  void pressMoreGames();
  void pressYes();
  void pressNo();

  eng::Sprite* background = nullptr;
  eng::Sprite* yesButton = nullptr;
  eng::Sprite* noButton = nullptr;
  eng::Sprite* moreGamesButton = nullptr;
  eng::Sprite* textPlate = nullptr;
};
