#include "game/games/dressup/dress_up.h"

#include "game/shell/scene_kit.h"

std::unique_ptr<eng::Scene> DressUp::createScene() { return scenekit::CreateScene<DressUp>(); }

bool DressUp::init() {
  if (!eng::Layer::init()) return false;
  scenekit::BeginPlainMiniGame(this, scenekit::RewardListener::Keep);
  return true;
}
