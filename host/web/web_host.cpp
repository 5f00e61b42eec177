// The web host: the page's counterpart of the desktop host. It runs the linked game module on the
// page's canvas with Web Audio and the same simulated host calls (ads drawn over the game, the
// grown-up gate as a page overlay), links opening in a new tab once the gate is passed; or, with ?driver in the address, it runs the
// driver's script protocol line by line for whoever drives the page (see script bridge below).
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/platform/web/web_audio.h"
#include "engine/platform/web/web_page.h"
#include "engine/platform/web/webgl_renderer.h"
#include "engine/render/render_queue.h"
#include "engine/render/renderer.h"
#include "host/headless_driver.h"
#include "host/host_options.h"
#include "host/host_session.h"
#include "host/web/page_gate.h"

EM_JS(void, webhost_open_tab, (const char* url), { window.open(UTF8ToString(url), '_blank', 'noopener'); });

EM_JS(void, webhost_ready, (const char* mode), {
  Module.playdayMode = UTF8ToString(mode);
  if (Module.onPlaydayReady) Module.onPlaydayReady(Module.playdayMode);
});

namespace {

constexpr const char* kAssets = "/assets";
constexpr const char* kData = "/data";
constexpr const char* kTrace = "/tmp/driver-trace.jsonl";

// What the page keeps for its whole life (the page never returns from its loop).
std::unique_ptr<host::HostSession> gSession;
std::unique_ptr<host::ScriptDriver> gDriver;
std::string gReply;
size_t gTraceRead = 0;

int runPage(host::HostOptions options) {
  eng::platform::WebPage& page = eng::platform::webPage();
  if (!page.open()) {
    std::fprintf(stderr, "playday: this browser cannot draw the game (no WebGL2)\n");
    return 1;
  }
  eng::AudioEngine::setBackend(eng::createWebAudioBackend());
  options.dataDir = kData;
  eng::platform::restoreSettingsFromStorage(kData);
  std::string error;
  gSession = host::HostSession::open(options, &error);
  if (!gSession) {
    std::fprintf(stderr, "playday: %s\n", error.c_str());
    return 1;
  }
  host::SimulatedAds& ads = gSession->ads();
  ads.setUrlLauncher([](const std::string& url) {
    webhost_open_tab(url.c_str());
    return true;
  });
  ads.setGateAsker(&host::askInPage);
  page.setOverlayDraw([&ads](eng::RenderQueue& q) { ads.draw(q); });
  page.setOverlayTouch([&ads](eng::platform::TouchPhase phase, eng::Vec2 p) { return ads.touch(phase, p); });
  if (!gSession->launch()) {
    std::fprintf(stderr, "playday: the game did not start\n");
    return 1;
  }
  page.run();
  webhost_ready("play");
  return 0;
}

int openDriver(host::HostOptions options) {
  options.trace = kTrace;
  if (options.dataDir.empty()) options.dataDir = "/driver-data";
  gDriver = std::make_unique<host::ScriptDriver>(options);
  if (!gDriver->openError().empty()) {
    std::fprintf(stderr, "playday: %s\n", gDriver->openError().c_str());
    return 1;
  }
  webhost_ready("driver");
  return 0;
}

// The trace lines written since the last call.
std::string newTraceLines() {
  std::ifstream in(kTrace, std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string fresh = gTraceRead < all.size() ? all.substr(gTraceRead) : std::string();
  gTraceRead = all.size();
  return fresh;
}

}  // namespace

// The script bridge: one script line in; out, "ok" or "fail <reason>" on the first line and the
// trace lines the command wrote after it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* playday_script_line(const char* line) {
  if (!gDriver) {
    gReply = "fail the page was not opened with ?driver\n";
    return gReply.c_str();
  }
  std::string why;
  const bool ok = gDriver->runLine(line ? line : "", &why);
  gReply = (ok ? std::string("ok") : "fail " + why) + "\n" + newTraceLines();
  return gReply.c_str();
}

// The running scene's layer class, for whoever watches the page.
extern "C" EMSCRIPTEN_KEEPALIVE const char* playday_scene() {
  static std::string scene;
  scene = host::ScriptDriver::runningScene();
  return scene.c_str();
}

// Where a design point is on the canvas, in canvas pixels from its top-left corner (axis 0: x,
// 1: y), for whoever taps the page from outside.
extern "C" EMSCRIPTEN_KEEPALIVE double playday_design_to_canvas(double x, double y, int axis) {
  const eng::Vec2 p = eng::Director::get().view().designToWindow({float(x), float(y)});
  return axis == 0 ? p.x : p.y;
}

// The benchmark: `frames` steps of the running scene, each drawn (and, with `wait`, waited for
// until the GPU has drawn it); the mean milliseconds a frame took.
extern "C" EMSCRIPTEN_KEEPALIVE double playday_bench_frames(int frames, int wait) {
  eng::Renderer* r = eng::Renderer::backend();
  if (!r || frames <= 0) return -1;
  static eng::RenderQueue queue;
  eng::Director& d = eng::Director::get();
  const double start = emscripten_get_now();
  for (int i = 0; i < frames; ++i) {
    d.step(1.0 / 60.0);
    eng::platform::drawDirectorFrame(*r, queue);
    if (wait) eng::platform::finishDrawing();
  }
  return (emscripten_get_now() - start) / frames;
}

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const auto driver = std::find(args.begin(), args.end(), "--driver");
  const bool driven = driver != args.end();
  if (driven) args.erase(driver);
  host::HostOptions options;
  std::string error;
  if (!host::parseHostOptions(args, options, &error)) {
    std::fprintf(stderr, "playday: %s\n", error.c_str());
    return 2;
  }
  if (options.assetDir.empty()) options.assetDir = kAssets;
  if (!host::checkAssetFolder(options.assetDir, &error)) {
    std::fprintf(stderr, "playday: %s\n", error.c_str());
    return 1;
  }
  return driven ? openDriver(options) : runPage(options);
}
