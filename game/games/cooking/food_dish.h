#pragma once
#include <memory>
#include <string>

#include "engine/core/node.h"

// Activity scene; built by its scene factory.
class FoodDish : public eng::Layer {
 public:
  static std::unique_ptr<eng::Scene> createScene();
  std::string className() const override { return "FoodDish"; }
  bool init() override;
};
