#pragma once
#include <memory>
#include <string>

#include "engine/core/node.h"

// The more-games pop-up, pushed over a mini-game by its level button and back key.
class Ad_Popup : public eng::Layer {
 public:
  static std::unique_ptr<eng::Scene> createScene();
  std::string className() const override { return "Ad_Popup"; }
  bool init() override;
};
