#pragma once
#include <memory>
#include <string>

#include "engine/core/events.h"
#include "engine/core/node.h"

namespace eng {
class Label;
class ProgressTimer;
class Sprite;
}  // namespace eng

// The start screen, the first scene the application runs.
class LoadingScreenStart : public eng::Layer {
 public:
  static std::unique_ptr<eng::Scene> createScene();
  std::string className() const override { return "LoadingScreenStart"; }
  bool init() override;

  // One percent of the bar; at 100 the app-open ad, the first-run flag and the main screen.
  void progress_done(float dt);
  // Once a second: a loaded interstitial switches the bar to its fast rate, once.
  void AdLoad(float dt);
  // Ticks every 0.6 s and checks for an interstitial every 1.0 s.
  void progressbar_fill_start();

  int percentage() const { return percent; }

 private:
  void scheduleTicks(double interval);
  void finish();

  eng::Size visibleSize;
  eng::Sprite* background = nullptr;
  eng::Sprite* title = nullptr;
  eng::Sprite* progressBack = nullptr;
  eng::ProgressTimer* progressBar = nullptr;
  eng::Label* percentLabel = nullptr;
  eng::Sprite* loadingAnimation = nullptr;
  int percent = 0;
};
