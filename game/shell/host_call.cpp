#include "game/shell/host_call.h"

#include <atomic>
#include <charconv>

namespace hostcall {

namespace {
std::atomic<HostCalls*> gHost{nullptr};
}

void install(HostCalls* host) { gHost.store(host); }
HostCalls* installed() { return gHost.load(); }

Value call(const Method& m, const Args& args) {
  HostCalls* host = installed();
  if (!host) return Value::none();
  const MethodId id = host->findStaticMethod(m.classPath, m.name, m.signature);
  if (id == 0) return Value::none();
  return host->callStatic(id, args);
}

bool isYes(const Value& v) { return v.kind == Value::Kind::Text && v.text == "YES"; }

int toInt(const Value& v) {
  if (v.kind == Value::Kind::Int) return v.i;
  if (v.kind != Value::Kind::Text) return 0;
  // Read like a C decimal conversion: leading blanks, an optional sign, the digits; what follows
  // is ignored and no digits at all read as 0.
  const char* b = v.text.data();
  const char* e = b + v.text.size();
  while (b != e && (*b == ' ' || *b == '\t' || *b == '\n' || *b == '\r')) ++b;
  if (b != e && *b == '+') ++b;
  int out = 0;
  const auto [end, ec] = std::from_chars(b, e, out);
  (void)end;
  return ec == std::errc() ? out : 0;
}

}  // namespace hostcall

extern "C" void PlayDay_InstallHostCalls(hostcall::HostCalls* host) { hostcall::install(host); }
