#pragma once
// The game's application object: display set-up, background music, pause and resume.
#include "engine/core/application.h"
#include "engine/core/node.h"

class AppShell : public eng::Application {
 public:
  // Shuts the audio engine down.
  ~AppShell() override;
  // Start-up: frame interval, design resolution, phone layout flag, music, the start screen.
  bool onLaunch() override;
  // Stops the frame loop and pauses all audio.
  void onEnterBackground() override;
  // Restarts the frame loop and resumes all audio.
  void onEnterForeground() override;
  // 8/8/8/8 colour, depth 24, stencil 8, no multisampling.
  eng::SurfaceAttributes surfaceAttributes() const override;

  // Shrinks a mini-game layer vertically about its bottom edge to leave the top banner's strip
  // free. Applied once: a layer whose vertical scale is not exactly 1 is left alone.
  static void GetBannerHeight(eng::Layer* layer);
};

// The module's entry points for a host that loads it with dlopen.
extern "C" {
// Writes the start-up log line and creates the one AppShell (replacing a previous one).
void PlayDay_ModuleEntry();
// Destroys the AppShell (shutting audio down); the host calls it before unloading the module.
void PlayDay_ModuleExit();
}
