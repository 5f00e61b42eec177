// Weak stand-ins for the menu scenes the shell starts, so that the module links and runs while a
// menu scene is not built yet; the menu units' own definitions replace them.
#include "engine/core/log.h"
#include "game/menus/ad_popup.h"
#include "game/menus/loading_screen.h"
#include "game/menus/loading_screen_start.h"

namespace {
std::unique_ptr<eng::Scene> placeholder(const char* name) {
  eng::logWarning("%s is not built into this module; showing an empty scene", name);
  return eng::Scene::create();
}
}  // namespace

__attribute__((weak)) std::unique_ptr<eng::Scene> LoadingScreenStart::createScene() {
  return placeholder("LoadingScreenStart");
}
__attribute__((weak)) std::unique_ptr<eng::Scene> LoadingScreen::createScene() { return placeholder("LoadingScreen"); }
__attribute__((weak)) std::unique_ptr<eng::Scene> Ad_Popup::createScene() { return placeholder("Ad_Popup"); }
