#pragma once
// A host for tests and the headless driver, on the same host-call interface as the real ones: it
// records every call (class path, method, signature, arguments), answers queries as it is told,
// and invokes the module's entry points on request.
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "game/shell/host_call.h"
#include "host/game_module.h"

namespace host {

struct HostCallRecord {
  std::string classPath, method, signature;
  hostcall::Args args;
};

class ScriptedHost : public hostcall::HostCalls {
 public:
  explicit ScriptedHost(EntryPoints entries = {}) : entries_(entries) {}

  hostcall::MethodId findStaticMethod(std::string_view classPath, std::string_view method,
                                      std::string_view signature) override;
  hostcall::Value callStatic(hostcall::MethodId method, const hostcall::Args& args) override;

  // ---- answers (by method name; unset text queries answer "", int queries 0) ----
  void answer(const std::string& method, hostcall::Value value);
  void answerText(const std::string& method, const std::string& text) { answer(method, hostcall::Value::ofText(text)); }
  void setInterstitialLoaded(bool loaded) { answerText("isLoadinterstitialAd", loaded ? "YES" : "NO"); }
  void setIconLoaded(bool loaded) { answerText("isIconLoaded", loaded ? "YES" : "NO"); }
  void setBannerHeight(const std::string& text) { answerText("bannerHeight", text); }
  // A method the host does not have: its look-up fails.
  void removeMethod(const std::string& method);

  // ---- what the game called ----
  std::vector<HostCallRecord> calls() const;
  std::vector<HostCallRecord> callsTo(const std::string& method) const;
  size_t count(const std::string& method) const { return callsTo(method).size(); }
  void clear();

  // ---- entry points (no-ops without them) ----
  void rewardLoaded() const { invoke(entries_.rewardLoaded); }
  void rewardFailedToLoad() const { invoke(entries_.rewardFailedToLoad); }
  void userEarnedReward() const { invoke(entries_.userEarnedReward); }
  void rewardCompleted() const { invoke(entries_.rewardCompleted); }
  void rewardClosed() const { invoke(entries_.rewardClosed); }
  const EntryPoints& entries() const { return entries_; }

 private:
  static void invoke(EntryPoints::Native fn) {
    if (fn) fn(nullptr, nullptr);
  }
  struct Signature {
    std::string classPath, method, signature;
  };
  mutable std::mutex mutex_;
  std::vector<Signature> methods_;  // id - 1
  std::map<std::string, hostcall::Value> answers_;
  std::set<std::string> missing_;
  std::vector<HostCallRecord> calls_;
  EntryPoints entries_;
};

}  // namespace host
