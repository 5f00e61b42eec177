#pragma once
#include <memory>
#include <string>

#include "engine/core/node.h"

// Activity scene; built by its scene factory.
class DressUp : public eng::Layer {
 public:
  static std::unique_ptr<eng::Scene> createScene();
  std::string className() const override { return "DressUp"; }
  bool init() override;
};
