#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/core/events.h"
#include "engine/core/node.h"

namespace eng {
class ProgressTimer;
class Sprite;
}  // namespace eng

// The loading screen: requests an interstitial, waits, then builds the scene LEVEL_NO names.
class LoadingScreen : public eng::Layer {
 public:
  static std::unique_ptr<eng::Scene> createScene();
  std::string className() const override { return "LoadingScreen"; }
  bool init() override;

  // The dispatch on LEVEL_NO, 4 s after the build; values without a scene leave this one in place.
  void ReplaceScreen(float dt);

 private:
  bool onTouchBegan(eng::Touch* touch);
  void addDots();

  eng::Size visibleSize;
  eng::Sprite* channelIcon = nullptr;
  eng::Sprite* iconAdFrame = nullptr;
  eng::Sprite* background = nullptr;
  eng::Sprite* loadingText = nullptr;
  eng::ProgressTimer* progressBar = nullptr;
  std::array<eng::Sprite*, 3> dots{};
};
