#include "game/games/salon/saloon_view.h"

#include "game/shell/scene_kit.h"

std::unique_ptr<eng::Scene> SaloonView::createScene() { return scenekit::CreateScene<SaloonView>(); }

bool SaloonView::init() {
  if (!eng::Layer::init()) return false;
  scenekit::BeginPlainMiniGame(this, scenekit::RewardListener::Keep);
  return true;
}
