#include "game/games/cooking/food_dish.h"

#include "game/shell/scene_kit.h"

std::unique_ptr<eng::Scene> FoodDish::createScene() { return scenekit::CreateScene<FoodDish>(); }

bool FoodDish::init() {
  if (!eng::Layer::init()) return false;
  scenekit::BeginPlainMiniGame(this, scenekit::RewardListener::Clear);
  return true;
}
