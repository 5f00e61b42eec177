#pragma once
#include <memory>
#include <string>

#include "engine/core/events.h"
#include "engine/core/node.h"

namespace eng {
class SkeletonNode;
class Sprite;
}  // namespace eng

// The title screen: the girl in a random outfit with her idle rounds, the title, and the play,
// more-games and sound buttons that rise from below. Buttons accept taps at opacity 254.
class MainScreen : public eng::Layer {
 public:
  static std::unique_ptr<eng::Scene> createScene();
  std::string className() const override { return "MainScreen"; }
  bool init() override;

  // One random reaction followed by three idle animations; schedules the next round.
  void CharacterIdle();

 private:
  bool onTouchBegan(eng::Touch* touch);
  void onKeyReleased(int key);
  void buildCharacter();
  void buildTitle();
  void buildButtons();
  void pressPlay();
  void pressSound();
  void pressMore();
  void pressTitle();

  eng::Sprite* channelIcon = nullptr;
  eng::Sprite* iconAdFrame = nullptr;
  eng::Sprite* background = nullptr;
  eng::Sprite* title = nullptr;
  eng::Sprite* playButton = nullptr;
  eng::Sprite* moreButton = nullptr;
  eng::Sprite* soundButton = nullptr;
  eng::Sprite* characterShadow = nullptr;
  eng::SkeletonNode* character = nullptr;
};
