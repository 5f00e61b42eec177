#pragma once
// Records a play session as a driver script: the seed, the host's ad answers as they change, the
// reward entry points the host calls, and every touch, back key and background/foreground the
// game is given, each at its frame step (as `wait`s between them). `playday --headless --script`
// replays the file exactly.
#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/platform/input.h"
#include "host/observed_host.h"

namespace host {

class HostSession;

class SessionRecorder {
 public:
  // Opens the file and writes its head (the seed); null with the reason in `error`.
  static std::unique_ptr<SessionRecorder> open(const std::string& path, uint32_t seed, std::string* error);
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  // Records the session's host (installed in its module in place of the simulated ads) and the
  // input the router hands to the game.
  ObservedHost& attach(HostSession& session, eng::platform::InputRouter& input);
  // The seed a recording uses: the one given, else a fresh one.
  static uint32_t seedFor(const std::optional<uint32_t>& given);

  // The host the module should call: `inner` with its query answers recorded.
  ObservedHost& wrap(hostcall::HostCalls& inner);
  // Records what the router hands to the game.
  void listen(eng::platform::InputRouter& input);

  // One input or host event (also what listen() and wrap() feed in).
  void input(const eng::platform::InputEvent& e);
  void hostAnswer(const HostCallRecord& call, const hostcall::Value& result);
  void entry(const char* name);
  void flush();

 private:
  SessionRecorder() = default;
  // Completed frame steps; `inFrame` tells whether a frame is being stepped now.
  uint64_t completedSteps(bool* inFrame) const;
  // Writes a line that takes effect after `steps` completed frames.
  void line(uint64_t steps, const std::string& text);

  std::FILE* out_ = nullptr;
  std::mutex mutex_;  // around writes: entry points may be recorded from the host's thread
  uint64_t writtenAt_ = 0;
  std::atomic<uint64_t> lastHookFrame_ = 0;
  std::map<std::string, std::string> answers_;  // script line per query kind, last written
  std::unique_ptr<ObservedHost> host_;
  eng::platform::InputRouter* input_ = nullptr;
};

}  // namespace host
