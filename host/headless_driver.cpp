/*
 * Runs the game on a virtual clock, either for a fixed time with a summary line, or command by
 * command from a script. In a script run, runScript opens the input and a ScriptDriver, whose
 * run() passes each line to runLine() and on to execute(). The driver puts a scripted host,
 * wrapped by an observer, between the module and the trace, so the script decides what the host
 * answers. The first command other than a seed starts the game, and the first failing line ends
 * the run with exit code 1.
 */
#include "host/headless_driver.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/core/headless.h"
#include "engine/core/random.h"
#include "engine/platform/headless_audio.h"
#include "engine/platform/screenshot.h"
#include "engine/render/image_usage.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "host/entry_tap.h"
#include "host/host_session.h"
#include "host/observed_host.h"
#include "host/scene_dump.h"
#include "host/scripted_host.h"
#include "host/trace_hooks.h"
#include "host/trace_writer.h"

namespace host {

namespace {
// The banner text as the integer query answers it (0 when it is no number).
int wholeNumber(const std::string& text) {
  // The whole text must be a number: "50" gives 50, while "50px", an empty text and a value too
  // large for int all give 0.
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return ec == std::errc() && end == text.data() + text.size() ? v : 0;
}

// Distinct colours of the frame last drawn (up to `limit`): 1 for a blank frame, 0 unreadable.
size_t coloursOnScreen(size_t limit = 4096) {
  eng::Renderer* r = eng::Renderer::backend();
  if (!r) return 0;
  const eng::Size size = r->outputSize();
  const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  if (w <= 0 || h <= 0 || !r->readPixels(nullptr, 0, 0, w, h, rgba.data())) return 0;
  std::unordered_set<uint32_t> colours;
  // The key packs red, green and blue and leaves alpha out, so pixels differing only in alpha
  // count once: (1, 2, 3) becomes 0x010203. Reaching `limit` ends the scan early.
  for (size_t i = 0; i + 3 < rgba.size() && colours.size() < limit; i += 4)
    colours.insert(uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]);
  return colours.size();
}

}  // namespace

int runScript(const HostOptions& options, const ScriptAttach& attach) {
  std::ifstream file;
  if (options.script != "-") {
    file.open(options.script);
    if (!file) {
      std::fprintf(stderr, "playday: cannot read the script %s\n", options.script.c_str());
      return 1;
    }
  }
  ScriptDriver driver(options);
  std::string error = driver.openError();
  // `attach` runs only on a driver that opened without error, since its session and host may
  // otherwise be null. If it fails without giving a reason, a general one is filled in.
  if (error.empty() && attach && !attach(driver, &error) && error.empty()) error = "the script cannot be shown";
  if (!error.empty()) {
    std::fprintf(stderr, "playday: %s\n", error.c_str());
    return 1;
  }
  const int rc = driver.run(options.script == "-" ? std::cin : file);
  // The usage list is written only after a script that succeeded; a failed script keeps its own
  // exit code.
  if (rc != 0 || options.imageUsage.empty()) return rc;
  return eng::writeImageUsage(options.imageUsage) ? 0 : 1;
}

eng::Size headlessFrame(const HostOptions& options) {
  return options.window.width > 0 ? eng::Size(float(options.window.width), float(options.window.height))
                                  : options.window.designSize();
}

int runHeadless(const HostOptions& options) {
  // The script branch leaves before the runtime below is made, because ScriptDriver creates its
  // own.
  if (!options.script.empty()) return runScript(options);
  eng::HeadlessRuntime runtime(headlessFrame(options));
  // Every asset the run asked for and could not load is counted in the summary line.
  size_t missing = 0;
  eng::Files::setAssetObserver([&missing](const std::string&, bool ok) { missing += ok ? 0 : 1; });
  // The observer holds a reference to `missing`, so it must be removed on every return path.
  // Declared after the counter and before the session, this guard runs once the session is gone
  // but while the counter still exists.
  struct ObserverReset {
    ~ObserverReset() { eng::Files::setAssetObserver(nullptr); }
  } observerReset;
  std::string error;
  auto session = HostSession::open(options, &error);
  if (!session) {
    std::fprintf(stderr, "playday: %s\n", error.c_str());
    return 1;
  }
  if (!session->launch()) {
    std::fprintf(stderr, "playday: the game did not start\n");
    return 1;
  }
  runtime.advance(options.headlessSeconds);
  eng::Scene* scene = eng::Director::get().runningScene();
  std::printf("playday: %.2f s headless, %llu frames, scene %s, %zu assets missing\n", runtime.time(),
              static_cast<unsigned long long>(eng::Director::get().frameCount()),
              scene ? scene->layerClassName().c_str() : "none", missing);
  if (!options.screenshot.empty()) {
    SimulatedAds& ads = session->ads();
    // The callback adds the simulated ads to the picture; coloursOnScreen() below then counts the
    // colours of what was last drawn.
    if (!eng::platform::saveScreenshot(options.screenshot, [&ads](eng::RenderQueue& q) { ads.draw(q); })) return 1;
    const eng::Size frame = eng::Director::get().view().frameSize();
    std::printf("playday: screenshot %s (%.0f x %.0f, %zu colours)\n", options.screenshot.c_str(), frame.width,
                frame.height, coloursOnScreen());
  }
  std::fflush(stdout);
  return 0;
}

// ---- ScriptDriver ----

ScriptDriver::ScriptDriver(const HostOptions& options) : options_(options) {
  runtime_ = std::make_unique<eng::HeadlessRuntime>(headlessFrame(options));
  // Images are decoded when a screenshot first draws them.
  decodedOnDemand_ = eng::TextureCache::get().decodeOnDemand();
  eng::TextureCache::get().setDecodeOnDemand(true);
  trace_ = std::make_unique<TraceWriter>();
  // Both early returns leave a reason in openError_ and the later members null, which is why
  // launch() and the destructor test their pointers.
  if (!trace_->open(options.trace, &openError_)) return;
  auto audio = std::make_unique<eng::HeadlessAudioBackend>();
  // The plain pointer is taken before ownership moves to the audio engine; it is used later to
  // clear the recorded calls.
  audio_ = audio.get();
  eng::AudioEngine::setBackend(std::move(audio));
  // The driver's host answers as the script tells it; the simulated ad SDK stays silent.
  HostOptions sessionOptions = options;
  sessionOptions.noAds = true;
  session_ = HostSession::open(sessionOptions, &openError_);
  if (!session_) return;
  host_ = std::make_unique<ScriptedHost>(tapEntries(session_->module().entries()));
  observed_ = std::make_unique<ObservedHost>(*host_);
  hooks_ = std::make_unique<TraceHooks>(*trace_, session_->module().entries(), audio_);
  hooks_->watch(*observed_);
  // The module gets the observer only after the hooks watch it, so calls made through it are seen
  // from the first one. It is a plain pointer: observed_ and the host_ it wraps must outlive the
  // session's use of them.
  session_->module().entries().installHostCalls(observed_.get());
}

ScriptDriver::~ScriptDriver() {
  // The module's exit shuts the audio backend down: stop observing it first.
  if (hooks_) hooks_->detachAudio();
  // The session must go first by hand. Members are destroyed in reverse order of declaration,
  // which would remove hooks_, observed_ and host_ while the module still had its pointer to the
  // observer.
  session_.reset();
  hooks_.reset();
  if (trace_) trace_->flush();
  eng::TextureCache::get().setDecodeOnDemand(decodedOnDemand_);
}

bool ScriptDriver::launch() {
  if (launched_) return true;
  if (!session_) return false;
  // Set before the start is tried, so the module is entered at most once; only the call that
  // enters it reports how the start went.
  launched_ = true;
  hooks_->entry("PlayDay_ModuleEntry");
  return session_->launch();
}

std::string ScriptDriver::runningScene() {
  eng::Scene* s = eng::Director::get().runningScene();
  return s ? s->layerClassName() : "none";
}

bool ScriptDriver::execute(const ScriptCommand& c, std::string* why) {
  auto fail = [&](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  // Handled ahead of launch() so that start-up already draws from the seeded engine. Several seeds
  // in a row are accepted, as none of them launches the game.
  if (c.op == ScriptOp::Seed) {
    if (launched_) return fail("seed must come before every other command");
    eng::seedRandom(static_cast<uint32_t>(c.numbers[0]));
    return true;
  }
  if (!launch()) return fail("the game did not start");
  eng::HeadlessRuntime& rt = *runtime_;
  const auto& n = c.numbers;
  // Reads the pair beginning at index i: a drag takes its start from numbers 0 and 1, its end from
  // 2 and 3, and passes number 4 on. Counts are not checked here, so the command must carry enough
  // numbers for its op.
  auto at = [&](size_t i) { return eng::Vec2(float(n[i]), float(n[i + 1])); };
  switch (c.op) {
    case ScriptOp::Seed: break;
    case ScriptOp::Wait: rt.advance(n[0]); break;
    case ScriptOp::Tap: rt.tap(at(0)); break;
    case ScriptOp::Down: rt.touchDown(at(0)); break;
    case ScriptOp::Move: rt.touchMove(at(0)); break;
    case ScriptOp::Up: rt.touchUp(at(0)); break;
    case ScriptOp::Drag: rt.drag(at(0), at(2), n[4]); break;
    case ScriptOp::KeyBack:
      eng::Director::get().eventDispatcher().keyPressed(eng::kKeyBack);
      eng::Director::get().eventDispatcher().keyReleased(eng::kKeyBack);
      break;
    case ScriptOp::Background:
    case ScriptOp::Foreground: {
      const bool foreground = c.op == ScriptOp::Foreground;
      eng::Application* app = eng::Application::instance();
      // Only a change of state reaches the application: a second `background` in a row does
      // nothing. Without an application foreground_ keeps its value.
      if (foreground != foreground_ && app) {
        foreground_ = foreground;
        foreground ? app->onEnterForeground() : app->onEnterBackground();
      }
      break;
    }
    case ScriptOp::HostInterstitial: host_->setInterstitialLoaded(c.on); break;
    case ScriptOp::HostIcon: host_->setIconLoaded(c.on); break;
    case ScriptOp::HostOverlay: host_->answerText("isAlertLoaded", c.on ? "YES" : "NO"); break;
    case ScriptOp::HostAdFree: host_->answerText("isAdFree", c.on ? "YES" : "NO"); break;
    case ScriptOp::HostBanner:
      // The height is set twice because it can be asked for as text or as an integer: "90" answers
      // 90 to the integer query, and a text that is no number answers 0.
      host_->setBannerHeight(c.text);
      host_->answer("getBannerHeight", hostcall::Value::ofInt(wholeNumber(c.text)));
      break;
    case ScriptOp::RewardLoaded: host_->rewardLoaded(); break;
    case ScriptOp::RewardFailed: host_->rewardFailedToLoad(); break;
    case ScriptOp::RewardEarned: host_->userEarnedReward(); break;
    case ScriptOp::Until:
      // Game time advances until the scene's layer class matches or n[0] seconds pass, unlike
      // `expect`, which checks at once without moving the clock.
      if (!rt.runUntil([&] { return runningScene() == c.text; }, n[0]))
        return fail("scene " + c.text + " not reached in " + std::to_string(n[0]) + " s (running: " +
                    runningScene() + ")");
      break;
    case ScriptOp::Expect:
      if (runningScene() != c.text) return fail("expected scene " + c.text + ", running: " + runningScene());
      break;
    case ScriptOp::Screenshot:
      if (!eng::platform::saveScreenshot(c.text)) return fail("cannot write the screenshot " + c.text);
      break;
    case ScriptOp::Dump: {
      TraceEvent nodes = TraceEvent::array();
      // Without a running scene the event is still written, with an empty array.
      if (eng::Scene* s = eng::Director::get().runningScene()) nodes.push_back(dumpNode(*s));
      trace_->write("dump", {{"nodes", std::move(nodes)}});
      break;
    }
    case ScriptOp::Sync: trace_->write("sync"); break;
  }
  // What the scripted host kept is in the trace already.
  host_->clear();
  audio_->clearCalls();
  return true;
}

bool ScriptDriver::runLine(const std::string& line, std::string* why) {
  std::string error;
  const auto command = parseScriptLine(line, &error);
  // A line that yields neither a command nor an error counts as success and does nothing.
  bool ok = error.empty();
  if (ok && command) ok = execute(*command, &error);
  // Tested after the command, so an interruption raised while it ran ends the run here. A command
  // that failed by itself keeps its own message.
  if (ok && !interrupted_.empty()) {
    ok = false;
    error = interrupted_;
  }
  // Flushed on failure too, so a reader of the trace has this line's events before the next line
  // is read.
  trace_->flush();
  if (!ok && why) *why = error;
  return ok;
}

int ScriptDriver::run(std::istream& in) {
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Lines without a command are counted as well, so the number in the message matches the script
    // file.
    ++number;
    std::string why;
    if (runLine(line, &why)) continue;
    const std::string msg = "script line " + std::to_string(number) + ": " + why;
    trace_->write("error", {{"msg", msg}});
    // runLine() flushed before this error event was written, so it needs a flush of its own.
    trace_->flush();
    std::fprintf(stderr, "playday: %s\n", msg.c_str());
    return 1;
  }
  // A script that is empty or only seeds has not started the game yet; after any other command
  // this call changes nothing.
  if (!launch()) {
    std::fprintf(stderr, "playday: the game did not start\n");
    return 1;
  }
  return 0;
}

}  // namespace host
