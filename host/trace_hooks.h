#pragma once
// Everything the trace reports, hooked in while this object lives: scene changes, sounds (the
// headless audio backend), stored-settings writes, hints (the module's hint entry point), missing
// assets, host calls (through an ObservedHost) and the reward entry points the host calls.
#include "host/game_module.h"
#include "host/observed_host.h"
#include "host/trace_writer.h"

namespace eng {
class HeadlessAudioBackend;
}

namespace host {

TraceEvent valueJson(const hostcall::Value& v);

class TraceHooks {
 public:
  // `audio` may be null (a real device: no sound events).
  TraceHooks(TraceWriter& writer, const EntryPoints& module, eng::HeadlessAudioBackend* audio);
  ~TraceHooks();
  TraceHooks(const TraceHooks&) = delete;
  TraceHooks& operator=(const TraceHooks&) = delete;

  // Reports the calls of an ObservedHost.
  void watch(ObservedHost& host);
  // An entry point the host calls outside the reward trampolines (the module entry).
  void entry(const char* name) { writer_.write("entry", {{"name", name}}); }
  // Stops reporting sounds (before the audio backend goes).
  void detachAudio();

 private:
  static void onHint(void* self, const PlayDayHint* hint);
  TraceWriter& writer_;
  EntryPoints module_;
  eng::HeadlessAudioBackend* audio_;
};

}  // namespace host
