#pragma once
// The driver's trace: JSON Lines, one event a line, each stamped with the game time "t" in
// seconds. Written to a file, to standard output ("-") or nowhere; listeners in the same process
// see every event as it is written. Events may come from any thread (the host calls the entry
// points on its own): each is written whole, one at a time.
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace host {

using TraceEvent = nlohmann::ordered_json;

class TraceWriter {
 public:
  TraceWriter() = default;
  ~TraceWriter();
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;

  // "" writes nowhere, "-" standard output, anything else a file (truncated); false with the
  // reason when the file cannot be opened.
  bool open(const std::string& target, std::string* error);
  // Adds "t" (the director's game time) in front of the event's fields and writes it.
  void write(const std::string& ev, TraceEvent fields = TraceEvent::object());
  void flush();
  using Listener = std::function<void(const TraceEvent&)>;
  void addListener(Listener l) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    listeners_.push_back(std::move(l));
  }
  size_t eventCount() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return count_;
  }

 private:
  // Recursive: a listener may write an event of its own.
  mutable std::recursive_mutex mutex_;
  std::FILE* out_ = nullptr;
  bool ownsFile_ = false;
  size_t count_ = 0;
  std::vector<Listener> listeners_;
};

// Game time as the trace writes it: seconds rounded to the millisecond.
double traceTime(double seconds);
// Design coordinates as the trace writes them: hundredths of a unit.
double traceCoord(float v);

}  // namespace host
