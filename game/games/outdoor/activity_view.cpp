#include "game/games/outdoor/activity_view.h"

std::unique_ptr<eng::Scene> ActivityView::createScene() {
  auto scene = eng::Scene::create();
  auto layer = std::make_unique<ActivityView>();
  if (layer->init()) scene->addChild(std::move(layer));
  return scene;
}

bool ActivityView::init() { return eng::Layer::init(); }
