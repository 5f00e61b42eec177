#pragma once
// The application object a game subclasses: launch, background and foreground hooks, the surface
// attributes it wants, the platform it runs on, and opening a web address through the host.
#include <functional>
#include <string>

namespace eng {

enum class Platform { Linux, Windows, Mac, Android, IPhone, IPad, Web };

struct SurfaceAttributes {
  int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisampling = 0;
};

class Application {
 public:
  Application();
  virtual ~Application();
  static Application* instance();

  virtual SurfaceAttributes surfaceAttributes() const { return {}; }
  // Called once when the display is ready.
  virtual bool onLaunch() = 0;
  virtual void onEnterBackground() {}
  virtual void onEnterForeground() {}

  static Platform targetPlatform();
  static void setTargetPlatform(Platform p);
  // Opening an address goes to whatever the host installed; false when none is.
  static bool openURL(const std::string& url);
  static void setUrlOpener(std::function<bool(const std::string&)> opener);
};

}  // namespace eng
