#include "host/window_replay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/core/headless.h"
#include "engine/platform/headless_audio.h"
#include "engine/platform/screenshot.h"
#include "engine/platform/sdl_audio.h"
#include "engine/platform/window.h"
#include "engine/render/render_queue.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "host/frame_stats.h"
#include "host/headless_driver.h"

namespace host {

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// The window, and what each frame of the replay does in it.
class WindowReplay {
 public:
  // Opens the window for the first run; later runs (a new driver each) are shown in the same one.
  bool attach(const HostOptions& options, ScriptDriver& driver, std::string* error) {
    if (!window_) {
      eng::platform::WindowOptions windowOptions = options.window;
      windowOptions.vsync = false;
      window_ = eng::platform::Window::open(windowOptions);
      if (!window_) {
        *error = "no display to open a window on (try --headless)";
        return false;
      }
      window_->setReplaying(true);
    }
    eng::Director::get().view().setFrameSize(window_->drawableSize());
    // Images are decoded when loaded and uploaded when first drawn, as when playing.
    eng::TextureCache::get().setDecodeOnDemand(false);
    // Sounds are heard (and decoded, as when playing) where there is an audio device; the game
    // keeps hearing about them from the driver's virtual clock.
    driver.audio().mirrorTo(eng::createSdlAudioBackend());
    paced_ = !options.fast;
    driver.runtime().setFrame([this, &driver] { frame(driver); });
    log_ = FrameLog();
    atPeak_ = {};
    lastEnd_.reset();
    shownScene_ = nullptr;
    gameSeconds_ = 0;
    started_ = Clock::now();
    return true;
  }

  // The figures of run `run` (from 1) of options.repeat.
  void writeStats(const HostOptions& options, int run) const {
    if (options.stats.empty() || !window_) return;
    ReplayFacts facts;
    facts.script = options.script == "-" ? "standard input" : options.script;
    facts.renderer = window_->rendererName();
    const eng::Size size = window_->drawableSize();
    facts.width = int(size.width);
    facts.height = int(size.height);
    facts.gameSeconds = gameSeconds_;
    facts.wallSeconds = msBetween(started_, Clock::now()) / 1000.0;
    facts.peakResidentMB = peakResidentMB();
    facts.paced = paced_;
    facts.atPeak = atPeak_;
    facts.largestMappings = largestMappings(kMappingsShown);
    std::string report = formatReport(facts, log_.summarise());
    if (options.repeat > 1) report = "== pass " + std::to_string(run) + " of " + std::to_string(options.repeat) + "\n" + report;
    if (options.stats == "-") {
      std::fputs(report.c_str(), stderr);
      return;
    }
    FILE* out = std::fopen(options.stats.c_str(), run == 1 ? "w" : "a");
    const bool written = out && std::fputs(report.c_str(), out) >= 0;
    if ((out && std::fclose(out) != 0) || !written)
      std::fprintf(stderr, "playday: cannot write the figures to %s\n", options.stats.c_str());
  }

 private:
  static constexpr size_t kMappingsShown = 8;

  // The process's resident memory after the frame; at a new high, what it is made of.
  void sampleMemory(double time) {
    double resident = 0, fileBacked = 0;
    if (!residentNowMB(&resident, &fileBacked) || resident <= atPeak_.residentMB) return;
    const eng::TextureCache& cache = eng::TextureCache::get();
    constexpr double kMB = 1024.0 * 1024.0;
    atPeak_.residentMB = resident;
    atPeak_.fileMB = fileBacked;
    atPeak_.textureBackendMB = double(cache.backendBytes()) / kMB;
    atPeak_.textureUnusedMB = double(cache.unusedBytes()) / kMB;
    atPeak_.textureHeldMB = double(cache.heldBytes()) / kMB;
    atPeak_.textureWaitingMB = double(cache.waitingBytes()) / kMB;
    atPeak_.soundMB = double(eng::AudioEngine::backend()->decodedBytes()) / kMB;
    atPeak_.time = time;
    atPeak_.scene = shownScene_ ? shownScene_->layerClassName() : "none";
  }

  void frame(ScriptDriver& driver) {
    if (window_->closeRequested()) return;  // the driver ends the run after this command
    eng::Director& d = eng::Director::get();
    eng::Renderer* renderer = eng::Renderer::backend();
    const uint64_t decoded = eng::imagesDecodedOnThisThread();
    const eng::UploadTally before = eng::texturesUploadedOnThisThread();
    const eng::SoundDecodeTally soundsBefore = eng::soundsDecodedOnThisThread();
    const Clock::time_point start = Clock::now();
    FrameSample f;
    if (lastEnd_) {
      f.inputMs = msBetween(*lastEnd_, start);
      f.inputDecodes = static_cast<uint32_t>(decoded - imagesAtLastEnd_);
      f.inputSoundDecodes = static_cast<uint32_t>(soundsBefore.count - soundsAtLastEnd_.count);
      f.inputSoundDecodeMs = soundsBefore.ms - soundsAtLastEnd_.ms;
    }
    d.step(eng::HeadlessRuntime::kStep);
    eng::platform::buildDirectorFrame(queue_);
    const Clock::time_point built = Clock::now();
    // Prepared images handed to the backend during the step are the backend's time.
    const double uploadsInStep = eng::texturesUploadedOnThisThread().ms - before.ms;
    if (renderer) {
      eng::platform::submitDirectorFrame(*renderer, queue_);
      renderer->present();
    }
    const Clock::time_point shown = Clock::now();
    const eng::UploadTally after = eng::texturesUploadedOnThisThread();
    gameSeconds_ = d.time();
    if (eng::Scene* s = d.runningScene(); s != shownScene_ || log_.size() == 0) {
      shownScene_ = s;
      log_.enterScene(s ? s->layerClassName() : "none", peakResidentMB());
    }
    f.logicMs = std::max(0.0, msBetween(start, built) - uploadsInStep);
    f.backendMs = msBetween(built, shown) + uploadsInStep;
    f.decodes = static_cast<uint32_t>(eng::imagesDecodedOnThisThread() - decoded);
    f.time = gameSeconds_;
    f.uploads = static_cast<uint32_t>(after.count - before.count);
    f.uploadMs = after.ms - before.ms;
    f.uploadBytes = after.bytes - before.bytes;
    const eng::SoundDecodeTally soundsAfter = eng::soundsDecodedOnThisThread();
    f.soundDecodes = static_cast<uint32_t>(soundsAfter.count - soundsBefore.count);
    f.soundDecodeMs = soundsAfter.ms - soundsBefore.ms;
    log_.add(f);
    sampleMemory(f.time);
    if (!window_->pollEvents()) driver.interrupt("the window was closed before the script ended");
    // Real time, as in play: worker threads get the time they would have. A late frame is not
    // made up (every step is drawn); the replay falls behind instead.
    if (paced_) std::this_thread::sleep_until(start + std::chrono::duration<double>(d.animationInterval()));
    lastEnd_ = Clock::now();
    imagesAtLastEnd_ = eng::imagesDecodedOnThisThread();
    soundsAtLastEnd_ = eng::soundsDecodedOnThisThread();
  }

  // Destroyed after the driver (it outlives runScript): the backend goes with the window.
  std::unique_ptr<eng::platform::Window> window_;
  eng::RenderQueue queue_;
  FrameLog log_;
  MemoryBreakdown atPeak_;
  // When the last frame ended (after its wait), and the decodes so far then.
  std::optional<Clock::time_point> lastEnd_;
  uint64_t imagesAtLastEnd_ = 0;
  eng::SoundDecodeTally soundsAtLastEnd_;
  const eng::Scene* shownScene_ = nullptr;
  Clock::time_point started_;
  double gameSeconds_ = 0;
  bool paced_ = true;
};

}  // namespace

int runWindowScript(const HostOptions& options) {
  WindowReplay replay;
  for (int run = 1; run <= options.repeat; ++run) {
    resetPeakResident();
    const int code = runScript(
        options, [&](ScriptDriver& driver, std::string* error) { return replay.attach(options, driver, error); });
    replay.writeStats(options, run);
    if (code != 0) return code;
  }
  return 0;
}

}  // namespace host
