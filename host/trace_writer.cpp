/*
 * Writes each event as one line of JSON, stamped with the director's time, to a file or stdout.
 * Listeners get the event first, even when no output is open. A mutex keeps lines from different
 * threads whole.
 */
#include "host/trace_writer.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/director.h"

namespace host {

double traceTime(double seconds) { return std::round(seconds * 1000.0) / 1000.0; }
double traceCoord(float v) { return std::round(double(v) * 100.0) / 100.0; }

TraceWriter::~TraceWriter() {
  flush();
  // stdout is flushed but left open.
  if (ownsFile_) std::fclose(out_);
}

bool TraceWriter::open(const std::string& target, std::string* error) {
  if (target.empty()) return true;
  if (target == "-") {
    out_ = stdout;
    return true;
  }
  out_ = std::fopen(target.c_str(), "w");
  if (!out_) {
    if (error) *error = "cannot write the trace " + target + ": " + std::strerror(errno);
    return false;
  }
  ownsFile_ = true;
  return true;
}

void TraceWriter::write(const std::string& ev, TraceEvent fields) {
  TraceEvent e = TraceEvent::object();
  e["t"] = traceTime(eng::Director::get().time());
  e["ev"] = ev;
  // Copied after t and ev, so those lead each line; a field of the same name would replace them.
  for (auto& [key, value] : fields.items()) e[key] = std::move(value);
  // Recursive, so a listener may itself call write(); its event then lands before the outer one.
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  ++count_;
  for (const Listener& l : listeners_) l(e);
  if (!out_) return;
  // Invalid UTF-8 is replaced; by default dump() would throw.
  const std::string line = e.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  std::fwrite(line.data(), 1, line.size(), out_);
  std::fputc('\n', out_);
}

void TraceWriter::flush() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (out_) std::fflush(out_);
}

}  // namespace host
