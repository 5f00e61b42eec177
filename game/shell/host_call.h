#pragma once
// The host-call interface: how the game reaches static methods of the host application. The host
// installs an implementation when it loads the module (desktop host, scripted host in tests, a
// phone's native bridge). A method is found by class path, method name and signature in the host's
// type notation ("()V", "(I)V", "()Ljava/lang/String;"); a failed look-up does nothing and
// queries answer false or 0.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hostcall {

// A value crossing to or from the host: nothing, an int or a text.
struct Value {
  enum class Kind { None, Int, Text };
  Kind kind = Kind::None;
  int i = 0;
  std::string text;

  static Value none() { return {}; }
  static Value ofInt(int v) { return {Kind::Int, v, {}}; }
  static Value ofText(std::string t) { return {Kind::Text, 0, std::move(t)}; }
  bool operator==(const Value&) const = default;
};
using Args = std::vector<Value>;

// Opaque handle of a host method; 0 = not found.
using MethodId = std::uintptr_t;

class HostCalls {
 public:
  virtual ~HostCalls() = default;
  virtual MethodId findStaticMethod(std::string_view classPath, std::string_view method,
                                    std::string_view signature) = 0;
  virtual Value callStatic(MethodId method, const Args& args) = 0;
};

// The installed host (not owned); null = no host, every call does nothing.
void install(HostCalls* host);
HostCalls* installed();

// One outgoing call as the bridge tables name it.
struct Method {
  const char* classPath;
  const char* name;
  const char* signature;
};

// Looks the method up and calls it; Value::none() when there is no host or no such method.
Value call(const Method& m, const Args& args = {});
// Query helpers: true exactly for the text "YES"; a decimal integer (0 when not a number).
bool isYes(const Value& v);
int toInt(const Value& v);

}  // namespace hostcall

// Exported so that a host that loaded the module with dlopen can install itself by name.
extern "C" void PlayDay_InstallHostCalls(hostcall::HostCalls* host);
