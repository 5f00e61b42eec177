/*
 * Plays the host from tables: a look-up gives a signature its id, and a call uses that id to log
 * itself and pick an answer. One mutex guards the tables, so calls and inspection may come from
 * different threads.
 */
#include "host/scripted_host.h"

#include <algorithm>

namespace host {

using hostcall::Value;

namespace {
// What the host's type notation says the method returns.
Value emptyResultOf(const std::string& signature) {
  // For "(I)Ljava/lang/String;" the part after the bracket is "Ljava/lang/String;", which gives an
  // empty text.
  const size_t close = signature.find(')');
  const std::string ret = close == std::string::npos ? "" : signature.substr(close + 1);
  if (ret == "I") return Value::ofInt(0);
  if (ret == "Ljava/lang/String;") return Value::ofText("");
  return Value::none();
}
}  // namespace

hostcall::MethodId ScriptedHost::findStaticMethod(std::string_view classPath, std::string_view method,
                                                  std::string_view signature) {
  std::lock_guard lock(mutex_);
  // Matches on the method name alone, whatever the class or signature. An id given out before the
  // removal keeps working.
  if (missing_.count(std::string(method))) return 0;
  for (size_t i = 0; i < methods_.size(); ++i) {
    const Signature& s = methods_[i];
    // Repeated look-ups return the same id. Ids are the index plus one, which keeps 0 free to mean
    // not found.
    if (s.classPath == classPath && s.method == method && s.signature == signature) return i + 1;
  }
  methods_.push_back({std::string(classPath), std::string(method), std::string(signature)});
  return methods_.size();
}

Value ScriptedHost::callStatic(hostcall::MethodId id, const hostcall::Args& args) {
  std::lock_guard lock(mutex_);
  if (id == 0 || id > methods_.size()) return Value::none();
  const Signature& s = methods_[id - 1];
  calls_.push_back({s.classPath, s.method, s.signature, args});
  // A set answer is returned as it is, even if its kind differs from the signature's return type.
  const auto it = answers_.find(s.method);
  return it != answers_.end() ? it->second : emptyResultOf(s.signature);
}

void ScriptedHost::answer(const std::string& method, Value value) {
  std::lock_guard lock(mutex_);
  answers_[method] = std::move(value);
}

void ScriptedHost::removeMethod(const std::string& method) {
  std::lock_guard lock(mutex_);
  missing_.insert(method);
}

// Returns a copy, so the caller can read it while further calls are being logged.
std::vector<HostCallRecord> ScriptedHost::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<HostCallRecord> ScriptedHost::callsTo(const std::string& method) const {
  std::lock_guard lock(mutex_);
  std::vector<HostCallRecord> out;
  std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out),
               [&](const HostCallRecord& r) { return r.method == method; });
  return out;
}

void ScriptedHost::clear() {
  std::lock_guard lock(mutex_);
  // Only the log is emptied; ids, answers and removed methods stay in force.
  calls_.clear();
}

}  // namespace host
