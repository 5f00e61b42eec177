#include "host/session_recorder.h"

#include <cerrno>
#include <atomic>
#include <cstring>
#include <random>

#include "engine/core/director.h"
#include "host/entry_tap.h"
#include "host/game_module.h"
#include "host/host_session.h"

namespace host {

namespace {
// The director keeps its frame hooks for the whole run; the hook reaches the recorder through
// this pointer, cleared when the recording ends.
SessionRecorder* gRecorder = nullptr;
std::atomic<std::atomic<uint64_t>*> gLastHookFrame{nullptr};
bool gHookInstalled = false;

void installFrameHook() {
  if (gHookInstalled) return;
  gHookInstalled = true;
  eng::Director::get().addFrameHook([](double) {
    if (auto* last = gLastHookFrame.load()) last->store(eng::Director::get().frameCount());
  });
}

// The ad queries whose answers a replay needs: method, and how the answer becomes a line.
struct RecordedQuery {
  const char* method;
  const char* kind;     // answers of one kind replace each other
  const char* command;  // "host interstitial" ..., followed by on/off or the number
  bool yesNo;
};
constexpr RecordedQuery kQueries[] = {
    {"isLoadinterstitialAd", "interstitial", "host interstitial", true},
    {"isIconLoaded", "icon", "host icon", true},
    {"isAlertLoaded", "overlay", "host overlay", true},
    {"isAdFree", "ad-free", "host ad-free", true},
    {"bannerHeight", "banner", "host banner", false},
    {"getBannerHeight", "banner", "host banner", false},
};

// The script command of each reward entry point.
struct RecordedEntry {
  const char* name;
  const char* command;
};
constexpr RecordedEntry kEntries[] = {
    {kRewardLoadedName, "host reward-loaded"},
    {kRewardFailedName, "host reward-failed"},
    {kEarnedRewardName, "host reward-earned"},
};

std::string point(eng::Vec2 p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f %.3f", p.x, p.y);
  return buf;
}

std::string answerText(const hostcall::Value& v) {
  return v.kind == hostcall::Value::Kind::Int ? std::to_string(v.i) : v.text;
}
}  // namespace

std::unique_ptr<SessionRecorder> SessionRecorder::open(const std::string& path, uint32_t seed, std::string* error) {
  std::unique_ptr<SessionRecorder> r(new SessionRecorder);
  r->out_ = std::fopen(path.c_str(), "w");
  if (!r->out_) {
    if (error) *error = "cannot write the recording " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  std::fprintf(r->out_, "# A recorded PlayDay session; replay: playday --headless --script %s\nseed %u\n",
               path.c_str(), seed);
  r->writtenAt_ = eng::Director::get().frameCount();
  r->lastHookFrame_ = r->writtenAt_;
  gRecorder = r.get();
  gLastHookFrame = &r->lastHookFrame_;
  installFrameHook();
  setEntryObserver(r.get(), [rec = r.get()](const char* name) { rec->entry(name); });
  return r;
}

SessionRecorder::~SessionRecorder() {
  setEntryObserver(this, {});
  if (input_) input_->setObserver({});
  if (gRecorder == this) {
    gRecorder = nullptr;
    gLastHookFrame = nullptr;
  }
  // What happened after the last event still belongs to the session.
  bool inFrame = false;
  const uint64_t end = completedSteps(&inFrame);
  if (end > writtenAt_) line(end, "# end");
  std::fclose(out_);
}

ObservedHost& SessionRecorder::attach(HostSession& session, eng::platform::InputRouter& input) {
  ObservedHost& host = wrap(session.ads());
  session.module().entries().installHostCalls(&host);
  listen(input);
  return host;
}

uint32_t SessionRecorder::seedFor(const std::optional<uint32_t>& given) {
  return given ? *given : std::random_device{}();
}

ObservedHost& SessionRecorder::wrap(hostcall::HostCalls& inner) {
  host_ = std::make_unique<ObservedHost>(inner);
  host_->addObserver([this](const HostCallRecord& call, const hostcall::Value& result) { hostAnswer(call, result); });
  return *host_;
}

void SessionRecorder::listen(eng::platform::InputRouter& input) {
  input_ = &input;
  input.setObserver([this](const eng::platform::InputEvent& e) { this->input(e); });
}

uint64_t SessionRecorder::completedSteps(bool* inFrame) const {
  const uint64_t frames = eng::Director::get().frameCount();
  // Inside a frame the counter already counts it; the frame hook has not caught up yet.
  *inFrame = frames == lastHookFrame_ + 1;
  return *inFrame ? frames - 1 : frames;
}

void SessionRecorder::line(uint64_t steps, const std::string& text) {
  // Entry points may come from the host's own thread while the main thread records input.
  std::lock_guard<std::mutex> lock(mutex_);
  if (steps > writtenAt_) {
    std::fprintf(out_, "wait %.6f\n", double(steps - writtenAt_) / 60.0);
    writtenAt_ = steps;
  }
  std::fprintf(out_, "%s\n", text.c_str());
  // A session that ends in a crash keeps everything up to it.
  std::fflush(out_);
}

void SessionRecorder::input(const eng::platform::InputEvent& e) {
  using Kind = eng::platform::InputEvent::Kind;
  using Phase = eng::platform::TouchPhase;
  bool inFrame = false;
  const uint64_t at = completedSteps(&inFrame);
  switch (e.kind) {
    case Kind::Touch: {
      // A cancelled touch is replayed as lifted where it was.
      const char* verb = e.phase == Phase::Began ? "down" : e.phase == Phase::Moved ? "move" : "up";
      line(at, std::string(verb) + " " + point(e.design));
      break;
    }
    case Kind::BackKey: line(at, "key back"); break;
    case Kind::Background: line(at, "app background"); break;
    case Kind::Foreground: line(at, "app foreground"); break;
  }
}

void SessionRecorder::hostAnswer(const HostCallRecord& call, const hostcall::Value& result) {
  for (const RecordedQuery& q : kQueries) {
    if (call.method != q.method) continue;
    const std::string text = answerText(result);
    const std::string command =
        std::string(q.command) + " " + (q.yesNo ? (text == "YES" ? "on" : "off") : (text.empty() ? "0" : text));
    std::string& last = answers_[q.kind];
    if (last == command) return;
    last = command;
    // The answer must be in place before the frame that asked for it.
    bool inFrame = false;
    const uint64_t at = completedSteps(&inFrame);
    line(at, command);
    return;
  }
}

void SessionRecorder::entry(const char* name) {
  for (const RecordedEntry& e : kEntries) {
    if (std::strcmp(e.name, name) != 0) continue;
    // An entry point called during a frame is replayed right after it.
    bool inFrame = false;
    const uint64_t at = completedSteps(&inFrame);
    line(inFrame ? at + 1 : at, e.command);
    return;
  }
}

void SessionRecorder::flush() { std::fflush(out_); }

}  // namespace host
