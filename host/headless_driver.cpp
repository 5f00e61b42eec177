#include "host/headless_driver.h"

#include <cstdio>
#include <string>

#include "engine/core/director.h"
#include "engine/core/headless.h"
#include "engine/platform/screenshot.h"
#include "host/host_session.h"

namespace host {

int runHeadless(const HostOptions& options) {
  const eng::Size frame = options.window.width > 0
                              ? eng::Size(float(options.window.width), float(options.window.height))
                              : options.window.designSize();
  eng::HeadlessRuntime runtime(frame);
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
  std::printf("playday: %.2f s headless, %llu frames, scene %s\n", runtime.time(),
              static_cast<unsigned long long>(eng::Director::get().frameCount()),
              scene ? scene->layerClassName().c_str() : "none");
  std::fflush(stdout);
  if (!options.screenshot.empty()) {
    SimulatedAds& ads = session->ads();
    if (!eng::platform::saveScreenshot(options.screenshot, [&ads](eng::RenderQueue& q) { ads.draw(q); })) return 1;
  }
  return 0;
}

}  // namespace host
