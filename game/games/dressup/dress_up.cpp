#include "game/games/dressup/dress_up.h"

std::unique_ptr<eng::Scene> DressUp::createScene() {
  auto scene = eng::Scene::create();
  auto layer = std::make_unique<DressUp>();
  if (layer->init()) scene->addChild(std::move(layer));
  return scene;
}

bool DressUp::init() { return eng::Layer::init(); }
