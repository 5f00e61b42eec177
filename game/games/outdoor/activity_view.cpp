#include "game/games/outdoor/activity_view.h"

#include "game/shell/scene_kit.h"

std::unique_ptr<eng::Scene> ActivityView::createScene() { return scenekit::CreateScene<ActivityView>(); }

bool ActivityView::init() {
  if (!eng::Layer::init()) return false;
  scenekit::BeginPlainMiniGame(this, scenekit::RewardListener::Clear);
  return true;
}
