#pragma once
#include <memory>
#include <string>

#include "engine/core/node.h"

// The start screen, the first scene the application runs.
class LoadingScreenStart : public eng::Layer {
 public:
  static std::unique_ptr<eng::Scene> createScene();
  std::string className() const override { return "LoadingScreenStart"; }
  bool init() override;
};
