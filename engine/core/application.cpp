/*
 * Holds the current application object, the target platform and the host's URL opener in
 * file-level state, which the static methods read and set.
 */
#include "engine/core/application.h"

namespace eng {

namespace {
Application* gInstance = nullptr;
Platform gPlatform = Platform::Linux;
std::function<bool(const std::string&)> gOpener;
}  // namespace

Application::Application() { gInstance = this; }
Application::~Application() {
  // A newer application may have replaced this one, and its registration must survive.
  if (gInstance == this) gInstance = nullptr;
}
Application* Application::instance() { return gInstance; }
Platform Application::targetPlatform() { return gPlatform; }
void Application::setTargetPlatform(Platform p) { gPlatform = p; }
bool Application::openURL(const std::string& url) { return gOpener ? gOpener(url) : false; }
void Application::setUrlOpener(std::function<bool(const std::string&)> opener) { gOpener = std::move(opener); }

}  // namespace eng
