/*
 * Turns what the engine, the module and the host report into trace events. The constructor
 * installs one observer per source, each holding a plain pointer to this object, and the
 * destructor takes those observers out again. Host calls are added separately through watch(). The
 * callbacks only shape their data as JSON and hand it to the writer, which must outlive this
 * object.
 */
#include "host/trace_hooks.h"

#include <charconv>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/core/settings.h"
#include "engine/platform/headless_audio.h"
#include "host/entry_tap.h"

namespace host {

namespace {
// A stored value as its own JSON type: true/false, a whole number, else the text.
TraceEvent settingJson(const std::string& text) {
  if (text == "true" || text == "false") return text == "true";
  int i = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
  // The whole text must be used up: "12" becomes a number, while "12a", "1.5" and values too large
  // for an int stay text.
  if (ec == std::errc() && end == text.data() + text.size()) return i;
  return text;
}

// The audio backend's operation names as the trace names them.
const char* soundOp(const std::string& op) { return op == "setVolume" ? "volume" : op.c_str(); }

TraceEvent soundJson(const eng::AudioCall& c) {
  // soundOp may return a pointer into c.op, which is fine because the event copies the text at
  // once.
  TraceEvent e{{"op", soundOp(c.op)}};
  if (c.op == "play") {
    e["file"] = c.file;
    e["loop"] = c.loop;
    e["volume"] = c.volume;
    e["id"] = c.id;
  } else if (c.op == "stop") {
    e["id"] = c.id;
  } else if (c.op == "setVolume") {
    e["id"] = c.id;
    e["volume"] = c.volume;
  }
  return e;
}

std::string hintKind(const char* kind) { return std::string(kind) == "double-move" ? "doubleMove" : kind; }
}  // namespace

TraceEvent valueJson(const hostcall::Value& v) {
  switch (v.kind) {
    case hostcall::Value::Kind::Int: return v.i;
    case hostcall::Value::Kind::Text: return v.text;
    case hostcall::Value::Kind::None: break;
  }
  // A call without a result is written as null.
  return nullptr;
}

TraceHooks::TraceHooks(TraceWriter& writer, const EntryPoints& module, eng::HeadlessAudioBackend* audio)
    : writer_(writer), module_(module), audio_(audio) {
  eng::Director::get().setSceneObserver([this](const char* op, eng::Scene* s) {
    writer_.write("scene", {{"op", op}, {"name", s ? s->layerClassName() : "none"}});
  });
  if (audio_) audio_->setObserver([this](const eng::AudioCall& c) { writer_.write("sound", soundJson(c)); });
  eng::Settings::get().setWriteHook([this](const std::string& key, const std::string& value) {
    writer_.write("setting", {{"key", key}, {"value", settingJson(value)}});
  });
  eng::Files::setAssetObserver([this](const std::string& name, bool ok) {
    // Only failed lookups are traced; assets that were found leave no event.
    if (!ok) writer_.write("asset", {{"file", name}, {"ok", false}});
  });
  // The module takes a plain function pointer, so this object travels beside it as a void pointer
  // and onHint casts it back.
  if (module_.setHintObserver) module_.setHintObserver(&TraceHooks::onHint, this);
  setEntryObserver(this, [this](const char* name) { entry(name); });
}

TraceHooks::~TraceHooks() {
  setEntryObserver(this, {});
  if (module_.setHintObserver) module_.setHintObserver(nullptr, nullptr);
  eng::Files::setAssetObserver({});
  eng::Settings::get().setWriteHook({});
  detachAudio();
  eng::Director::get().setSceneObserver({});
}

void TraceHooks::detachAudio() {
  // Only the pointers are compared, so a backend the engine no longer uses is not called. Clearing
  // audio_ makes a second call, such as the destructor's, do nothing.
  if (audio_ && eng::AudioEngine::backend() == audio_) audio_->setObserver({});
  audio_ = nullptr;
}

void TraceHooks::watch(ObservedHost& host) {
  host.addObserver([this](const HostCallRecord& call, const hostcall::Value& result) {
    // Made an array from the start, so a call without arguments is written as [] and not null.
    TraceEvent args = TraceEvent::array();
    for (const hostcall::Value& a : call.args) args.push_back(valueJson(a));
    writer_.write("host", {{"class", call.classPath},
                           {"method", call.method},
                           {"sig", call.signature},
                           {"args", std::move(args)},
                           {"result", valueJson(result)}});
  });
}

void TraceHooks::onHint(void* self, const PlayDayHint* hint) {
  TraceWriter& w = static_cast<TraceHooks*>(self)->writer_;
  // A clear carries only its tag; the remaining fields are not read.
  if (std::string(hint->kind) == "clear") {
    w.write("hint", {{"op", "clear"}, {"tag", hint->tag}});
    return;
  }
  TraceEvent points = TraceEvent::array();
  // The points lie flat as x, y pairs: two points take indices 0 to 3 and come out as
  // [[x,y],[x,y]].
  for (int i = 0; i < hint->pointCount; ++i) points.push_back({traceCoord(hint->points[2 * i]), traceCoord(hint->points[2 * i + 1])});
  w.write("hint", {{"op", "show"}, {"kind", hintKind(hint->kind)}, {"tag", hint->tag}, {"points", std::move(points)},
                   {"delay", hint->delay}});
}

}  // namespace host
