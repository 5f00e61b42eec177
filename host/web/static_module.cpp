// In the page the game module is linked in: its entry points are the linked functions, found by
// the same names the desktop host looks up in the loaded library.
#include "game/shell/app_shell.h"
#include "game/shell/host_bridge.h"
#include "game/shell/host_call.h"
#include "game/shell/trace_entry.h"
#include "host/game_module.h"

namespace host {

bool EntryPoints::complete() const {
  return rewardLoaded && rewardFailedToLoad && userEarnedReward && rewardCompleted && rewardClosed && moduleEntry &&
         moduleExit && installHostCalls;
}

std::unique_ptr<GameModule> GameModule::load(const std::string& /*path*/, std::string* /*error*/) {
  std::unique_ptr<GameModule> m(new GameModule);
  EntryPoints& e = m->entries_;
  e.rewardLoaded = &Java_com_sdk_lumadex_LumaDexRewardedAdmob_LumaDexOnRewardADLoaded;
  e.rewardFailedToLoad = &Java_com_sdk_lumadex_LumaDexRewardedAdmob_LumaDexOnRewardAdFailedToLoad;
  e.userEarnedReward = &Java_com_sdk_lumadex_LumaDexRewardedAdmob_LumaDexOnUserEarnedReward;
  e.rewardCompleted = &Java_com_kelvarra_adlibrary_AdMobManager_rewardCompleted;
  e.rewardClosed = &Java_com_kelvarra_adlibrary_AdMobManager_rewardClosed;
  e.moduleEntry = &PlayDay_ModuleEntry;
  e.moduleExit = &PlayDay_ModuleExit;
  e.installHostCalls = &PlayDay_InstallHostCalls;
  e.setHintObserver = &PlayDay_SetHintObserver;
  return m;
}

std::string GameModule::besideExecutable(const std::string& fileName) { return fileName; }

GameModule::~GameModule() = default;

}  // namespace host
