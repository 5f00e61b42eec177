#include "game/games/dance/dance_view.h"

#include "game/shell/scene_kit.h"

std::unique_ptr<eng::Scene> DanceView::createScene() { return scenekit::CreateScene<DanceView>(); }

bool DanceView::init() {
  if (!eng::Layer::init()) return false;
  scenekit::BeginPlainMiniGame(this, scenekit::RewardListener::Clear);
  return true;
}
