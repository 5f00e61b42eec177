#pragma once
// A host-call implementation that passes every call on to another one and tells its observers
// the call (class path, method, signature, arguments) with the answer.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/shell/host_call.h"
#include "host/scripted_host.h"

namespace host {

class ObservedHost : public hostcall::HostCalls {
 public:
  using Observer = std::function<void(const HostCallRecord& call, const hostcall::Value& result)>;
  explicit ObservedHost(hostcall::HostCalls& inner) : inner_(inner) {}
  void addObserver(Observer obs) { observers_.push_back(std::move(obs)); }

  hostcall::MethodId findStaticMethod(std::string_view classPath, std::string_view method,
                                      std::string_view signature) override;
  hostcall::Value callStatic(hostcall::MethodId method, const hostcall::Args& args) override;

 private:
  hostcall::HostCalls& inner_;
  std::map<hostcall::MethodId, HostCallRecord> methods_;
  std::vector<Observer> observers_;
};

}  // namespace host
