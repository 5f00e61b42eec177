#include "game/shell/app_shell.h"

#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/render/image_usage.h"
#include "game/menus/loading_screen_start.h"
#include "game/shell/globals.h"
#include "game/shell/host_bridge.h"
#include "game/shell/scene_kit.h"
#include "game/toolkit/hint_rows.h"

namespace {
std::unique_ptr<AppShell> gApp;

void chooseDesignResolution(eng::View& view, eng::Size screen) {
  if (screen.width > screen.height)
    view.setDesignResolutionSize(1024, 768, eng::ResolutionPolicy::ExactFit);
  else if (screen.width < screen.height)
    view.setDesignResolutionSize(768, 1024, eng::ResolutionPolicy::ExactFit);
  // A square screen keeps its own size: no design resolution.
}
}  // namespace

AppShell::~AppShell() { eng::AudioEngine::end(); }

eng::SurfaceAttributes AppShell::surfaceAttributes() const { return {8, 8, 8, 8, 24, 8, 0}; }

bool AppShell::onLaunch() {
  eng::Director& director = eng::Director::get();
  // The engine always has a view; the host has sized its frame before launching.
  director.setDisplayStats(false);
  director.setAnimationInterval(1.0 / 60);

  WinSize = director.visibleSize();
  ResolutionSize = WinSize;
  Device_Resosultion_Height = ResolutionSize.height;
  chooseDesignResolution(director.view(), WinSize);

  const eng::Platform platform = targetPlatform();
  if (platform == eng::Platform::Android || platform == eng::Platform::IPhone) iPhone5 = true;

  // A frame never waits for the disk: stored values are written on the settings' writer thread.
  eng::Settings::get().writeInBackground(true);
  StartMusic();
  // Which images each scene loads, known ahead: even a first visit finds them decoded, and the
  // first screen's decode on the workers.
  eng::readImageUsage();
  scenekit::Prepare(scenekit::ScreenTag("LoadingScreenStart"));
  director.runWithScene(LoadingScreenStart::createScene());
  return true;
}

void AppShell::onEnterBackground() {
  // A program in the background may be ended without another word: what it stored is on disk.
  eng::Settings::get().flush();
  eng::Director::get().stopAnimation();
  eng::AudioEngine::pauseAll();
}

void AppShell::onEnterForeground() {
  eng::Director::get().startAnimation();
  eng::AudioEngine::resumeAll();
}

void AppShell::GetBannerHeight(eng::Layer* layer) {
  if (!layer || layer->scaleY() != 1.0f) return;
  layer->setAnchorPoint({0.5f, 0});
  // Before start-up there is no screen height to shrink against.
  if (Device_Resosultion_Height <= 0) return;
  const int banner = Lumadex::getBannerHeight();
  layer->setScaleY(1.0f - static_cast<float>(banner) / Device_Resosultion_Height);
}

extern "C" void PlayDay_ModuleEntry() {
  eng::logDebug("PlayDay game module entered");
  gApp.reset();
  gApp = std::make_unique<AppShell>();
}

extern "C" void PlayDay_ModuleExit() {
  gApp.reset();
  hint::DropSpares();
  // What the game stored is on disk before the host goes on (or unloads the module).
  eng::Settings::get().writeInBackground(false);
}
