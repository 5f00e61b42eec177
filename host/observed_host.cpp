/*
 * Passes look-ups and calls to the inner host and remembers the names behind each id it hands out,
 * since a later call carries only the id.
 */
#include "host/observed_host.h"

namespace host {

hostcall::MethodId ObservedHost::findStaticMethod(std::string_view classPath, std::string_view method,
                                                  std::string_view signature) {
  const hostcall::MethodId id = inner_.findStaticMethod(classPath, method, signature);
  if (id) methods_[id] = {std::string(classPath), std::string(method), std::string(signature), {}};
  return id;
}

hostcall::Value ObservedHost::callStatic(hostcall::MethodId method, const hostcall::Args& args) {
  hostcall::Value result = inner_.callStatic(method, args);
  const auto it = methods_.find(method);
  // An id that was not found through this object has no names to report, so its answer returns
  // without reaching the observers.
  if (it == methods_.end()) return result;
  HostCallRecord call = it->second;
  call.args = args;
  for (const Observer& obs : observers_) obs(call, result);
  return result;
}

}  // namespace host
