#include "game/games/cooking/food_dish.h"

std::unique_ptr<eng::Scene> FoodDish::createScene() {
  auto scene = eng::Scene::create();
  auto layer = std::make_unique<FoodDish>();
  if (layer->init()) scene->addChild(std::move(layer));
  return scene;
}

bool FoodDish::init() { return eng::Layer::init(); }
