#pragma once
// The game module as a host sees it: a shared library loaded at run time whose entry points are
// found by name, the way the mobile host finds them.
#include <memory>
#include <string>

#include "game/shell/trace_entry.h"

namespace hostcall {
class HostCalls;
}

namespace host {

struct EntryPoints {
  using Native = void (*)(void* env, void* cls);
  // Rewarded-video events, by their exported names.
  Native rewardLoaded = nullptr;
  Native rewardFailedToLoad = nullptr;
  Native userEarnedReward = nullptr;
  Native rewardCompleted = nullptr;
  Native rewardClosed = nullptr;
  // The module's own entry, exit and host-call installation.
  void (*moduleEntry)() = nullptr;
  void (*moduleExit)() = nullptr;
  void (*installHostCalls)(hostcall::HostCalls*) = nullptr;
  // Optional: hint reports for traces (null when the module has none).
  void (*setHintObserver)(PlayDayHintFn, void*) = nullptr;

  bool complete() const;
};

// Exported names of the entry points, in the order of EntryPoints' members.
inline constexpr const char* kRewardLoadedName = "Java_com_sdk_lumadex_LumaDexRewardedAdmob_LumaDexOnRewardADLoaded";
inline constexpr const char* kRewardFailedName = "Java_com_sdk_lumadex_LumaDexRewardedAdmob_LumaDexOnRewardAdFailedToLoad";
inline constexpr const char* kEarnedRewardName = "Java_com_sdk_lumadex_LumaDexRewardedAdmob_LumaDexOnUserEarnedReward";
inline constexpr const char* kRewardCompletedName = "Java_com_kelvarra_adlibrary_AdMobManager_rewardCompleted";
inline constexpr const char* kRewardClosedName = "Java_com_kelvarra_adlibrary_AdMobManager_rewardClosed";

class GameModule {
 public:
  // Loads the library and finds every entry point; null with the reason in `error` otherwise.
  static std::unique_ptr<GameModule> load(const std::string& path, std::string* error);
  // The module file beside the running executable.
  static std::string besideExecutable(const std::string& fileName = "libplayday_game.so");
  ~GameModule();
  GameModule(const GameModule&) = delete;
  GameModule& operator=(const GameModule&) = delete;

  const EntryPoints& entries() const { return entries_; }

 private:
  GameModule() = default;
  void* handle_ = nullptr;
  EntryPoints entries_;
};

}  // namespace host
