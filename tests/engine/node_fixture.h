#pragma once
// A running scene on the headless runtime with one node to act on.
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/headless.h"

class OneNodeScene : public ::testing::Test {
 protected:
  void SetUp() override {
    auto scene = eng::Scene::create();
    node = scene->addChild(eng::Node::create());
    eng::Director::get().runWithScene(std::move(scene));
  }
  eng::HeadlessRuntime rt;
  eng::Node* node = nullptr;
};
