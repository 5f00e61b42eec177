#include "game/games/doctor/medical_view.h"

std::unique_ptr<eng::Scene> MedicalView::createScene() {
  auto scene = eng::Scene::create();
  auto layer = std::make_unique<MedicalView>();
  if (layer->init()) scene->addChild(std::move(layer));
  return scene;
}

bool MedicalView::init() { return eng::Layer::init(); }
