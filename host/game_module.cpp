/*
 * Turns a shared library into a checked table of entry points. GameModule::load opens the file and
 * looks the names up in turn, giving back either an object whose required entries are set or null
 * with a reason. The object owns the library handle and releases it in its destructor.
 */
#include "host/game_module.h"

#include <dlfcn.h>

#include <string>

#include "host/program_layout.h"

namespace host {

namespace {
// Fn is deduced from `out`, so each symbol is cast to its member's type; `error` is written only
// on failure.
template <class Fn>
bool find(void* handle, const char* name, Fn& out, std::string* error) {
  out = reinterpret_cast<Fn>(dlsym(handle, name));
  if (!out && error) *error = std::string("entry point missing: ") + name;
  return out != nullptr;
}
}  // namespace

// setHintObserver is left out because a module may lack it.
bool EntryPoints::complete() const {
  return rewardLoaded && rewardFailedToLoad && userEarnedReward && rewardCompleted && rewardClosed && moduleEntry &&
         moduleExit && installHostCalls;
}

std::unique_ptr<GameModule> GameModule::load(const std::string& path, std::string* error) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle) {
    if (error) *error = std::string("cannot load ") + path + ": " + dlerror();
    return nullptr;
  }
  // Owning the handle before the lookups lets the early return below close it through the
  // destructor.
  std::unique_ptr<GameModule> m(new GameModule);
  m->handle_ = handle;
  EntryPoints& e = m->entries_;
  // The chain stops at the first missing name, which is the one `error` reports.
  const bool ok = find(handle, kRewardLoadedName, e.rewardLoaded, error) &&
                  find(handle, kRewardFailedName, e.rewardFailedToLoad, error) &&
                  find(handle, kEarnedRewardName, e.userEarnedReward, error) &&
                  find(handle, kRewardCompletedName, e.rewardCompleted, error) &&
                  find(handle, kRewardClosedName, e.rewardClosed, error) &&
                  find(handle, "PlayDay_ModuleEntry", e.moduleEntry, error) &&
                  find(handle, "PlayDay_ModuleExit", e.moduleExit, error) &&
                  find(handle, "PlayDay_InstallHostCalls", e.installHostCalls, error);
  if (!ok) return nullptr;
  e.setHintObserver = reinterpret_cast<void (*)(PlayDayHintFn, void*)>(dlsym(handle, "PlayDay_SetHintObserver"));
  return m;
}

std::string GameModule::besideExecutable(const std::string& fileName) { return programFolder() + "/" + fileName; }

// The module stays mapped (RTLD_NODELETE): the engine may still hold callbacks made by its code.
GameModule::~GameModule() {
  if (handle_) dlclose(handle_);
}

}  // namespace host
