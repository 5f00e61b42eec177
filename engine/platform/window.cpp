/*
 * Runs the game in an SDL window. Window::open starts SDL's video, creates window and renderer and
 * installs the renderer as the engine's backend; the destructor takes this down in reverse.
 * runWindowLoop then repeats one cycle: pollEvents turns SDL events into router calls in drawable
 * pixels, the director advances by fixed steps, and drawFrame draws and presents. Size changes
 * reach the director's view through updateFrameSize, and a close request is remembered in closed_,
 * which ends the loop.
 */
#include "engine/platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/platform/sdl_renderer.h"
#include "engine/render/render_queue.h"

namespace eng::platform {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SdlRenderer* renderer = nullptr;  // owned by Renderer::backend()
  RenderQueue queue;
};

namespace {

// Shrinks a size to the display's usable area, keeping its proportions and never enlarging it. For
// 1024 x 768 on 1280 x 720 the scale is min(1, 1.25, 0.9375), giving 960 x 720. If the display
// cannot be queried, the size is returned unchanged.
Size fitToDisplay(int w, int h) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return {float(w), float(h)};
  const float s = std::min({1.0f, float(usable.w) / w, float(usable.h) / h});
  return {std::floor(w * s), std::floor(h * s)};
}

PlatformKey keyOf(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK: return PlatformKey::Back;
    case SDLK_F11: return PlatformKey::ToggleFullscreen;
    default: return PlatformKey::Other;
  }
}

// Negative, so it cannot equal a finger's id, which pollEvents masks to zero or above.
constexpr int kMousePointer = -2;

// What a replay still handles: closing the window and its size.
bool isReplayEvent(const SDL_Event& e) {
  if (e.type == SDL_QUIT) return true;
  if (e.type != SDL_WINDOWEVENT) return false;
  return e.window.event == SDL_WINDOWEVENT_CLOSE || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& o) {
  // Stops SDL from making mouse events out of touches and the reverse, so that one press is not
  // delivered twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    logError("window: cannot start video: %s", SDL_GetError());
    return nullptr;
  }
  const Size design = o.designSize();
  Size size = o.width > 0 ? Size(float(o.width), float(o.height))
                          : fitToDisplay(int(design.width), int(design.height));
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, int(size.width),
                                   int(size.height), flags);
  if (!w) {
    logError("window: %s", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
  // Second attempt when no accelerated renderer can be created; only if this fails too is the
  // window given up.
  if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
  if (!r) {
    logError("window renderer: %s", SDL_GetError());
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->window = w;
  auto backend = std::make_unique<SdlRenderer>(r, nullptr);
  // The raw pointer is taken before ownership moves to the engine's backend.
  impl->renderer = backend.get();
  Renderer::setBackend(std::move(backend));
  // The constructor is private, which std::make_unique could not call.
  std::unique_ptr<Window> win(new Window(std::move(impl)));
  win->updateFrameSize();
  return win;
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
  // Capturing this is sound because a Window can be neither copied nor moved.
  input_.setFullscreenToggle([this] { toggleFullscreen(); });
}

Window::~Window() {
  // The renderer goes before the window it draws into, and only if it is still the installed
  // backend; one set by someone else in the meantime is left in place.
  if (Renderer::backend() == impl_->renderer) Renderer::resetBackend();
  SDL_DestroyWindow(impl_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Size Window::drawableSize() const { return impl_->renderer->outputSize(); }

std::string Window::rendererName() const {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(impl_->renderer->sdl(), &info) == 0 && info.name ? info.name : "unknown";
}

void Window::updateFrameSize() { Director::get().view().setFrameSize(drawableSize()); }

bool Window::isFullscreen() const {
  // The desktop fullscreen flag includes the bit of plain fullscreen, so either mode counts.
  return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::toggleFullscreen() {
  SDL_SetWindowFullscreen(impl_->window, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  updateFrameSize();
}

bool Window::pollEvents() {
  SDL_Event e;
  // Mouse coordinates are in window points; the view maps drawable pixels.
  auto toPixels = [this](float x, float y) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    const Size d = drawableSize();
    // On a high-density display a window 1024 points wide may have 2048 pixels, and x = 100
    // becomes 200. The lower bound of 1 avoids dividing by zero.
    return Vec2(x * d.width / std::max(ww, 1), y * d.height / std::max(wh, 1));
  };
  while (SDL_PollEvent(&e)) {
    // Skipped events are still taken off the queue, so the player's input does not pile up and
    // arrive once the replay ends.
    if (replaying_ && !isReplayEvent(e)) continue;
    switch (e.type) {
      // The queue is drained to its end even after a close request; the return value reports it
      // afterwards.
      case SDL_QUIT: closed_ = true; break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED: updateFrameSize(); break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
          case SDL_WINDOWEVENT_FOCUS_LOST: input_.setForeground(false); break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            // The flags are checked because such an event may arrive while the window is still
            // minimised or hidden, and the game should then stay in the background.
            if (!(SDL_GetWindowFlags(impl_->window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)))
              input_.setForeground(true);
            break;
          case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
          default: break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        input_.pointer(e.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began : TouchPhase::Ended, kMousePointer,
                       toPixels(float(e.button.x), float(e.button.y)));
        break;
      case SDL_MOUSEMOTION:
        // Motion counts only while the left button is held, so hovering does not produce moves
        // without a touch having begun.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
        input_.pointer(TouchPhase::Moved, kMousePointer, toPixels(float(e.motion.x), float(e.motion.y)));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const TouchPhase phase = e.type == SDL_FINGERDOWN   ? TouchPhase::Began
                                 : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                          : TouchPhase::Moved;
        const Size d = drawableSize();
        // SDL gives finger positions as fractions of the window, so they are scaled by the
        // drawable size directly instead of through toPixels. The mask fits the 64-bit finger id
        // into a non-negative int.
        input_.pointer(phase, int(e.tfinger.fingerId & 0x3fffffff), {e.tfinger.x * d.width, e.tfinger.y * d.height});
        break;
      }
      case SDL_KEYDOWN:
        // Auto-repeat is dropped, so a held key counts as one press.
        if (!e.key.repeat) input_.keyDown(keyOf(e.key.keysym.sym));
        break;
      case SDL_KEYUP: input_.keyUp(keyOf(e.key.keysym.sym)); break;
      default: break;
    }
  }
  return !closed_;
}

void Window::drawFrame() {
  drawDirectorFrame(*impl_->renderer, impl_->queue, overlayDraw_);
  impl_->renderer->present();
}

void runWindowLoop(Window& window, const LoopOptions& o) {
  Director& d = Director::get();
  const double freq = double(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  double accumulated = 0;
  while (window.pollEvents() && !d.hasEnded()) {
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    const double elapsed = double(frameStart - last) / freq;
    last = frameStart;
    // While paused, nothing is stepped or drawn; the delay keeps the loop from spinning. last has
    // already advanced and the backlog is cleared, so resuming does not trigger catch-up steps.
    if (!d.isAnimating()) {
      accumulated = 0;
      SDL_Delay(16);
      continue;
    }
    const int steps = stepsForFrame(accumulated, elapsed, o);
    // A step can end the director, so this is checked before each one.
    for (int i = 0; i < steps && !d.hasEnded(); ++i) d.step(o.step);
    window.drawFrame();
    // Keep to the director's frame interval where vsync does not already.
    const double spent = double(SDL_GetPerformanceCounter() - frameStart) / freq;
    const double wait = d.animationInterval() - spent;
    // Rounded down to whole milliseconds: at an interval of 16.67 ms with 5 ms spent, the delay is
    // 11. Remainders of a millisecond or less are not slept, and a frame that overran gives a
    // negative wait.
    if (wait > 0.001) SDL_Delay(Uint32(wait * 1000));
  }
}

}  // namespace eng::platform
