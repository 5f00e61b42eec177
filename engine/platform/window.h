#pragma once
// The desktop window: a resizable SDL window with an accelerated renderer (software when no GPU
// is offered), input through InputRouter, and the frame loop that steps the director.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/platform/input.h"
#include "engine/platform/screenshot.h"

namespace eng::platform {

struct WindowOptions {
  int width = 0, height = 0;  // 0: 1024 x 768 (768 x 1024 portrait), scaled down to fit the display
  bool fullscreen = false;
  bool portrait = false;
  bool vsync = true;
  std::string title = "PlayDay";
  // The design resolution the layout asks for.
  Size designSize() const { return portrait ? Size(768, 1024) : Size(1024, 768); }
};

// Reads --window WxH, --fullscreen and --portrait; other arguments are left alone. False with a
// message for a malformed size.
bool parseWindowOptions(const std::vector<std::string>& args, WindowOptions& out, std::string* error = nullptr);

class Window {
 public:
  // Opens the window and installs its renderer as the backend; null (logged) without a display.
  static std::unique_ptr<Window> open(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Host overlays: drawn over the game, served touches before the game.
  void setOverlayDraw(OverlayDraw draw) { overlayDraw_ = std::move(draw); }
  void setOverlayTouch(OverlayTouch touch) { input_.setOverlayTouch(std::move(touch)); }
  InputRouter& input() { return input_; }
  // A replayed script shows the game: the player's pointer, keys and the window's focus do not
  // reach it (closing and resizing the window still do).
  void setReplaying(bool on) { replaying_ = on; }
  // The SDL renderer driving the window ("opengl", "software", ...).
  std::string rendererName() const;

  // Handles the pending window and input events; false once the window was asked to close.
  bool pollEvents();
  // Draws the director's frame and the overlay, and shows it.
  void drawFrame();
  void toggleFullscreen();
  bool isFullscreen() const;
  // Drawable size in pixels (what the view maps the design onto).
  Size drawableSize() const;
  bool closeRequested() const { return closed_; }

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  void updateFrameSize();
  std::unique_ptr<Impl> impl_;
  InputRouter input_;
  OverlayDraw overlayDraw_;
  bool closed_ = false;
  bool replaying_ = false;
};

struct LoopOptions {
  // Fixed steps of the game per displayed frame at most; real time beyond that is dropped so a
  // stall (window drag, debugger) does not make actions jump.
  int maxStepsPerFrame = 4;
  double step = 1.0 / 60.0;
};

// Runs frames until the window closes or the director ends: events, as many fixed steps of the
// director as real time asks for, then one drawn frame at the director's frame interval.
void runWindowLoop(Window& window, const LoopOptions& options = {});

// How many fixed steps a frame runs for the time that has built up; keeps the remainder in
// `accumulated` (and drops the backlog beyond the cap).
int stepsForFrame(double& accumulated, double elapsed, const LoopOptions& options);

}  // namespace eng::platform
