/*
 * Wires a window, a game session and an optional recorder together, runs the loop until it
 * returns, then takes them apart in a fixed order. Failure to get a window, session, recorder or
 * game start prints a reason and returns 1; a finished loop returns 0.
 */
#include "host/desktop_host.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/platform/sdl_audio.h"
#include "engine/platform/window.h"
#include "host/host_session.h"
#include "host/program_layout.h"
#include "host/session_recorder.h"

namespace host {

int runDesktop(const HostOptions& given) {
  HostOptions options = given;
  // Settled before the session opens, so that the session and the recording get the same seed; the
  // recorder dereferences it below.
  if (!options.record.empty()) options.seed = SessionRecorder::seedFor(options.seed);
  // SDL names the window from these (a value of the player's own is kept).
  setenv("SDL_VIDEO_X11_WMCLASS", kAppId, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", kAppId, 0);
  auto window = eng::platform::Window::open(options.window);
  if (!window) {
    std::fprintf(stderr, "playday: no display to open a window on (try --headless)\n");
    return 1;
  }
  // Sound is optional: without a backend the run goes on.
  if (auto audio = eng::createSdlAudioBackend()) eng::AudioEngine::setBackend(std::move(audio));

  std::string error;
  auto session = HostSession::open(options, &error);
  if (!session) {
    std::fprintf(stderr, "playday: %s\n", error.c_str());
    return 1;
  }
  std::unique_ptr<SessionRecorder> recorder;
  if (!options.record.empty()) {
    recorder = SessionRecorder::open(options.record, *options.seed, &error);
    if (!recorder) {
      std::fprintf(stderr, "playday: %s\n", error.c_str());
      return 1;
    }
    recorder->attach(*session, window->input());
  }
  SimulatedAds& ads = session->ads();
  window->setOverlayDraw([&ads](eng::RenderQueue& q) { ads.draw(q); });
  window->setOverlayTouch([&ads](eng::platform::TouchPhase phase, eng::Vec2 p) { return ads.touch(phase, p); });
  if (!session->launch()) {
    std::fprintf(stderr, "playday: the game did not start\n");
    return 1;
  }
  eng::platform::runWindowLoop(*window);
  // Both callbacks hold a reference to the session's ads, so they are cleared before the session
  // is destroyed.
  window->setOverlayDraw({});
  window->setOverlayTouch({});
  recorder.reset();
  session.reset();
  return 0;
}

}  // namespace host
