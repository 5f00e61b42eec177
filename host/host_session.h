#pragma once
// What every way of running the game shares: the asset folder, stored settings and seed, the
// loaded module with the simulated host installed, the module entry and the launch.
#include <memory>
#include <string>

#include "host/game_module.h"
#include "host/host_options.h"
#include "host/simulated_ads.h"

namespace host {

// The asset folder the options name (the generated pack unless --assets is given).
std::string assetFolder(const HostOptions& options);
// False, with the one line to show, when the folder is missing or holds no file.
bool checkAssetFolder(const std::string& folder, std::string* error);

class HostSession {
 public:
  // Loads the module and installs the host; null with the reason in `error`.
  static std::unique_ptr<HostSession> open(const HostOptions& options, std::string* error);
  ~HostSession();
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  // Enters the module (it creates its application object) and runs its start-up; the view's
  // frame size must be set before.
  bool launch();
  SimulatedAds& ads() { return *ads_; }
  const GameModule& module() const { return *module_; }

 private:
  HostSession() = default;
  std::unique_ptr<GameModule> module_;
  std::unique_ptr<SimulatedAds> ads_;
};

}  // namespace host
