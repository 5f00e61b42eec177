#pragma once
// Running the game without a window or audio device on the virtual clock: for a fixed time, or
// driven by a script (a file or standard input) with a JSON Lines trace of what the game did.
#include <functional>
#include <istream>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "host/driver_script.h"
#include "host/host_options.h"

namespace eng {
class HeadlessRuntime;
class HeadlessAudioBackend;
}  // namespace eng

namespace host {

class HostSession;
class ScriptedHost;
class ObservedHost;
class TraceHooks;
class TraceWriter;

// Runs the module headless: the script when options.script is set, else
// options.headlessSeconds of game time; returns the exit code.
int runHeadless(const HostOptions& options);

// The frame size the headless run maps the design onto.
eng::Size headlessFrame(const HostOptions& options);

class ScriptDriver;
// Called once the driver is open and before the script's first line (a window replay installs its
// frame there); false, with the reason in `error`, ends the run.
using ScriptAttach = std::function<bool(ScriptDriver& driver, std::string* error)>;
// Reads the script options.script names (a file, or standard input for "-") and runs it on a
// ScriptDriver; returns the exit code.
int runScript(const HostOptions& options, const ScriptAttach& attach = {});

// The game under the scripted host with the trace hooked in. The module is entered by the first
// command other than `seed` (or by launch()).
class ScriptDriver {
 public:
  explicit ScriptDriver(const HostOptions& options);
  ~ScriptDriver();
  ScriptDriver(const ScriptDriver&) = delete;
  ScriptDriver& operator=(const ScriptDriver&) = delete;

  // Empty once the session and the trace are open.
  const std::string& openError() const { return openError_; }
  // Enters the module and runs its start-up (once).
  bool launch();
  // Runs one script line and flushes its trace; false ends the run with the reason in `why`.
  bool runLine(const std::string& line, std::string* why);
  bool execute(const ScriptCommand& c, std::string* why);
  // Every line of the stream in order; the exit code (0 at the end, 1 at a failed line,
  // naming it on standard error and in the trace).
  int run(std::istream& in);

  // Ends the run after the command that is running, with `why` as the failure (a window replay
  // whose window was closed).
  void interrupt(const std::string& why) { interrupted_ = why; }

  eng::HeadlessRuntime& runtime() { return *runtime_; }
  ScriptedHost& host() { return *host_; }
  TraceWriter& trace() { return *trace_; }
  // The audio backend the game plays on (its virtual clock is what the game is told).
  eng::HeadlessAudioBackend& audio() { return *audio_; }
  // Layer class of the running scene ("none" without one).
  static std::string runningScene();

 private:
  HostOptions options_;
  std::unique_ptr<eng::HeadlessRuntime> runtime_;
  std::unique_ptr<TraceWriter> trace_;
  std::unique_ptr<HostSession> session_;
  std::unique_ptr<ScriptedHost> host_;
  std::unique_ptr<ObservedHost> observed_;
  std::unique_ptr<TraceHooks> hooks_;
  eng::HeadlessAudioBackend* audio_ = nullptr;  // owned by the audio engine
  bool foreground_ = true;
  bool launched_ = false;
  bool decodedOnDemand_ = false;  // the texture cache's setting before the driver
  std::string openError_;
  std::string interrupted_;
};

}  // namespace host
