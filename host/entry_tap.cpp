#include "host/entry_tap.h"

#include <map>
#include <mutex>

namespace host {

namespace {
// The host may call the entry points on any thread while the main thread adds and removes
// observers. Observers run under the lock, so once an owner has removed its observer no call can
// still be inside it; the lock is recursive so that an observer may remove itself.
std::recursive_mutex gMutex;
EntryPoints gReal;
std::map<const void*, EntryObserver>& observers() {
  static std::map<const void*, EntryObserver> all;
  return all;
}

// One trampoline per reward entry point, made from its member and exported name.
template <EntryPoints::Native EntryPoints::*Member, const char* const* Name>
void trampoline(void* env, void* cls) {
  EntryPoints::Native fn = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    // A copy: an observer may remove itself.
    const auto current = observers();
    for (const auto& [key, obs] : current) obs(*Name);
    fn = gReal.*Member;
  }
  if (fn) fn(env, cls);
}

constexpr const char* kLoaded = kRewardLoadedName;
constexpr const char* kFailed = kRewardFailedName;
constexpr const char* kEarned = kEarnedRewardName;
constexpr const char* kCompleted = kRewardCompletedName;
constexpr const char* kClosed = kRewardClosedName;
}  // namespace

EntryPoints tapEntries(const EntryPoints& real) {
  std::lock_guard<std::recursive_mutex> lock(gMutex);
  gReal = real;
  EntryPoints tapped = real;
  tapped.rewardLoaded = &trampoline<&EntryPoints::rewardLoaded, &kLoaded>;
  tapped.rewardFailedToLoad = &trampoline<&EntryPoints::rewardFailedToLoad, &kFailed>;
  tapped.userEarnedReward = &trampoline<&EntryPoints::userEarnedReward, &kEarned>;
  tapped.rewardCompleted = &trampoline<&EntryPoints::rewardCompleted, &kCompleted>;
  tapped.rewardClosed = &trampoline<&EntryPoints::rewardClosed, &kClosed>;
  return tapped;
}

void setEntryObserver(const void* key, EntryObserver observer) {
  std::lock_guard<std::recursive_mutex> lock(gMutex);
  if (observer) {
    observers()[key] = std::move(observer);
  } else {
    observers().erase(key);
  }
}

}  // namespace host
