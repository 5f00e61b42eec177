#include "game/games/salon/saloon_view.h"

std::unique_ptr<eng::Scene> SaloonView::createScene() {
  auto scene = eng::Scene::create();
  auto layer = std::make_unique<SaloonView>();
  if (layer->init()) scene->addChild(std::move(layer));
  return scene;
}

bool SaloonView::init() { return eng::Layer::init(); }
