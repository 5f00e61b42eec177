#include "game/games/doctor/medical_view.h"

#include "game/shell/scene_kit.h"

std::unique_ptr<eng::Scene> MedicalView::createScene() { return scenekit::CreateScene<MedicalView>(); }

bool MedicalView::init() {
  if (!eng::Layer::init()) return false;
  scenekit::BeginPlainMiniGame(this, scenekit::RewardListener::Clear);
  return true;
}
