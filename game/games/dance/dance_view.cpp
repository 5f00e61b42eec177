#include "game/games/dance/dance_view.h"

std::unique_ptr<eng::Scene> DanceView::createScene() {
  auto scene = eng::Scene::create();
  auto layer = std::make_unique<DanceView>();
  if (layer->init()) scene->addChild(std::move(layer));
  return scene;
}

bool DanceView::init() { return eng::Layer::init(); }
