#pragma once
#include <memory>
#include <string>

#include "engine/core/node.h"

// The loading screen: requests an interstitial, waits, then builds the scene LEVEL_NO names.
class LoadingScreen : public eng::Layer {
 public:
  static std::unique_ptr<eng::Scene> createScene();
  std::string className() const override { return "LoadingScreen"; }
  bool init() override;
};
