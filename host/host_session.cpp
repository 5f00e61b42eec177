#include "host/host_session.h"

#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "host/entry_tap.h"
#include "host/program_layout.h"

namespace host {

namespace {
// The director keeps its frame hooks for the whole run; the hook reaches the session's ads
// through this pointer, cleared when the session ends.
SimulatedAds* gAds = nullptr;
bool gHookInstalled = false;

void installClockHook() {
  if (gHookInstalled) return;
  gHookInstalled = true;
  eng::Director::get().addFrameHook([](double dt) {
    if (gAds) gAds->advance(dt);
  });
}
}  // namespace

std::string assetFolder(const HostOptions& o) { return o.assetDir.empty() ? defaultAssetDir() : o.assetDir; }

bool checkAssetFolder(const std::string& folder, std::string* error) {
  std::error_code ec;
  const bool usable = std::filesystem::is_directory(folder, ec) && !std::filesystem::is_empty(folder, ec) && !ec;
  if (!usable && error)
    *error = "no asset pack in " + folder +
             " (missing or empty); build it with: ./scripts/play.sh (or cmake --build --preset release --target assets)";
  return usable;
}

std::unique_ptr<HostSession> HostSession::open(const HostOptions& o, std::string* error) {
  const std::string assets = assetFolder(o);
  eng::Files::setAssetRoot(assets);
  // A resized window, or a landscape scene in a portrait one, keeps the picture's proportions.
  eng::Director::get().view().setKeepAspect(true);
  eng::Settings::get().open(o.dataDir.empty() ? eng::Settings::defaultFolder() : o.dataDir);
  if (o.seed) eng::seedRandom(*o.seed);

  std::unique_ptr<HostSession> s(new HostSession);
  s->module_ = GameModule::load(o.modulePath.empty() ? layoutAround(programFolder()).moduleFile : o.modulePath, error);
  if (!s->module_) return nullptr;
  // The reward entry points go through the taps that traces and recordings observe.
  s->ads_ = std::make_unique<SimulatedAds>(tapEntries(s->module_->entries()), o.noAds);
  s->module_->entries().installHostCalls(s->ads_.get());
  eng::Application::setUrlOpener([ads = s->ads_.get()](const std::string& url) { return ads->openUrl(url); });
  gAds = s->ads_.get();
  installClockHook();
  eng::logInfo("host: assets from %s%s", assets.c_str(), o.noAds ? ", no ads" : "");
  return s;
}

bool HostSession::launch() {
  module_->entries().moduleEntry();
  eng::Application* app = eng::Application::instance();
  return app && app->onLaunch();
}

HostSession::~HostSession() {
  eng::Director::get().reset();
  if (module_) {
    module_->entries().moduleExit();
    module_->entries().installHostCalls(nullptr);
  }
  eng::Application::setUrlOpener(nullptr);
  eng::Director::get().view().setKeepAspect(false);
  gAds = nullptr;
}

}  // namespace host
