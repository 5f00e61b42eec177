#include "host/entry_tap.h"

#include <map>

namespace host {

namespace {
EntryPoints gReal;
std::map<const void*, EntryObserver>& observers() {
  static std::map<const void*, EntryObserver> all;
  return all;
}

// One trampoline per reward entry point, made from its member and exported name.
template <EntryPoints::Native EntryPoints::*Member, const char* const* Name>
void trampoline(void* env, void* cls) {
  // A copy: an observer may remove itself.
  const auto current = observers();
  for (const auto& [key, obs] : current) obs(*Name);
  if (EntryPoints::Native fn = gReal.*Member) fn(env, cls);
}

constexpr const char* kLoaded = kRewardLoadedName;
constexpr const char* kFailed = kRewardFailedName;
constexpr const char* kEarned = kEarnedRewardName;
constexpr const char* kCompleted = kRewardCompletedName;
constexpr const char* kClosed = kRewardClosedName;
}  // namespace

EntryPoints tapEntries(const EntryPoints& real) {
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
  if (observer) {
    observers()[key] = std::move(observer);
  } else {
    observers().erase(key);
  }
}

}  // namespace host
