/*
 * Connects the browser page to the engine. Listeners in JavaScript call the exported playday_
 * functions, which hand each event to the single WebPage; it passes pointers and keys to its input
 * router and sizes to the director's view. open() comes first, since it installs the backend that
 * frame() draws with, and run() then registers frame() with the browser. The settings live in a
 * file that restoreSettingsFromStorage fills and names; until that call the save check, shared by
 * drawn frames and the hiding of the page, does nothing.
 */
#include "engine/platform/web/web_page.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/platform/web/webgl_renderer.h"
#include "engine/render/render_queue.h"

namespace {
constexpr const char* kSettingsKey = "playday.settings";
}

// Keeps the canvas' resolution at its laid-out size in device pixels and forwards the page's
// events; touches, pen and mouse all arrive as pointer events.
EM_JS(void, webpage_listen, (), {
  const canvas = document.getElementById('canvas');
  const fit = () => {
    const dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(canvas.clientWidth * dpr));
    const h = Math.max(1, Math.round(canvas.clientHeight * dpr));
    if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
    Module._playday_resized();
  };
  window.addEventListener('resize', fit);
  fit();
  const down = new Set();
  const send = (phase, e) => {
    const r = canvas.getBoundingClientRect();
    const x = (e.clientX - r.left) * canvas.width / Math.max(1, r.width);
    const y = (e.clientY - r.top) * canvas.height / Math.max(1, r.height);
    Module._playday_pointer(phase, e.pointerId, x, y);
  };
  canvas.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'mouse' && e.button !== 0) return;
    down.add(e.pointerId);
    canvas.setPointerCapture(e.pointerId);
    send(0, e);
    e.preventDefault();
  });
  canvas.addEventListener('pointermove', (e) => { if (down.has(e.pointerId)) send(1, e); });
  const end = (phase) => (e) => {
    if (!down.delete(e.pointerId)) return;
    send(phase, e);
  };
  canvas.addEventListener('pointerup', end(2));
  canvas.addEventListener('pointercancel', end(3));
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  const isBack = (e) => e.key === 'Escape' || e.key === 'Backspace' || e.key === 'BrowserBack';
  window.addEventListener('keydown', (e) => { if (isBack(e) && !e.repeat) { Module._playday_key(1); e.preventDefault(); } });
  window.addEventListener('keyup', (e) => { if (isBack(e)) { Module._playday_key(0); e.preventDefault(); } });
  document.addEventListener('visibilitychange', () => Module._playday_visibility(document.hidden ? 0 : 1));
  window.addEventListener('pagehide', () => Module._playday_visibility(0));
});

// A missing key gives null, and then no file is written; a stored empty string still writes an
// empty file.
EM_JS(void, webpage_restore_settings, (const char* key, const char* path), {
  const text = window.localStorage ? window.localStorage.getItem(UTF8ToString(key)) : null;
  if (text !== null) FS.writeFile(UTF8ToString(path), text);
});

// setItem throws when storage is full or disabled. Catching it here turns the failure into a
// warning, so the exception does not unwind into the frame loop.
EM_JS(void, webpage_store_settings, (const char* key, const char* text), {
  try { window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text)); }
  catch (e) { console.warn('settings: local storage refused them: ' + e); }
});

extern "C" {
// The listeners pass phase 0 for down, 1 for move, 2 for up and 3 for cancel; these numbers index
// kPhases in WebPage::pointer, so both sides must change together.
EMSCRIPTEN_KEEPALIVE void playday_pointer(int phase, int id, float x, float y) {
  eng::platform::webPage().pointer(phase, id, x, y);
}
EMSCRIPTEN_KEEPALIVE void playday_visibility(int visible) { eng::platform::webPage().visibility(visible != 0); }
EMSCRIPTEN_KEEPALIVE void playday_key(int down) { eng::platform::webPage().key(down != 0, 0); }
EMSCRIPTEN_KEEPALIVE void playday_resized() { eng::platform::webPage().resized(); }
EMSCRIPTEN_KEEPALIVE double playday_frame_time_ms() { return eng::platform::webPage().frameMilliseconds(); }
}

namespace eng::platform {

namespace {

std::string gSettingsPath;
// The file's stat when it was last known to match local storage; all zero until a file has been
// seen.
struct stat gSettingsStat {};

// Size alone would miss an edit of equal length, so the modification time is compared to the
// nanosecond, and the inode catches a file replaced by another.
bool sameStat(const struct stat& a, const struct stat& b) {
  return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ino == b.st_ino;
}

}  // namespace

WebPage& webPage() {
  static WebPage page;
  return page;
}

// webpage_listen runs its fit() at once, so the view already has the canvas size when this
// returns. Without a renderer no listener is installed.
bool WebPage::open() {
  auto renderer = createWebGlRenderer();
  if (!renderer) return false;
  Renderer::setBackend(std::move(renderer));
  webpage_listen();
  return true;
}

void WebPage::resized() { Director::get().view().setFrameSize(canvasPixels()); }

void WebPage::pointer(int phase, int id, float x, float y) {
  static constexpr TouchPhase kPhases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended,
                                           TouchPhase::Cancelled};
  if (phase < 0 || phase > 3) return;
  input_.pointer(kPhases[phase], id, {x, y});
}

// Saved first, because browsers pause animation frames on a hidden page and frame() may not run
// again.
void WebPage::visibility(bool visible) {
  if (!visible) saveSettingsToStorageIfChanged();
  input_.setForeground(visible);
}

void WebPage::key(bool down, int /*code*/) {
  if (down) {
    input_.keyDown(PlatformKey::Back);
  } else {
    input_.keyUp(PlatformKey::Back);
  }
}

void WebPage::run(const LoopOptions& options) {
  loop_ = options;
  last_ = emscripten_get_now() / 1000.0;
  // The first 0 paces the loop by the browser's animation frames, the second lets the call return.
  // The page pointer stays valid because webPage() holds a static object.
  emscripten_set_main_loop_arg([](void* page) { static_cast<WebPage*>(page)->frame(); }, this, 0, 0);
}

void WebPage::frame() {
  static RenderQueue queue;
  Director& d = Director::get();
  const double start = emscripten_get_now() / 1000.0;
  const double elapsed = start - last_;
  last_ = start;
  // last_ has already moved on and the backlog is cleared, so the time spent paused is not made up
  // in steps afterwards.
  if (d.hasEnded() || !d.isAnimating()) {
    accumulated_ = 0;
    return;
  }
  const int steps = stepsForFrame(accumulated_, elapsed, loop_);
  for (int i = 0; i < steps && !d.hasEnded(); ++i) d.step(loop_.step);
  if (Renderer* r = Renderer::backend()) drawDirectorFrame(*r, queue, overlayDraw_);
  saveSettingsToStorageIfChanged();
  const double ms = (emscripten_get_now() / 1000.0 - start) * 1000.0;
  // Moves the average a sixtieth of the way to the new time: from 10 ms, a 16 ms frame gives 10.1.
  // Zero means no measurement yet, so the first one is taken whole.
  frameMs_ = frameMs_ == 0 ? ms : frameMs_ + (ms - frameMs_) / 60.0;
}

void restoreSettingsFromStorage(const std::string& folder) {
  mkdir(folder.c_str(), 0755);
  gSettingsPath = folder + "/settings.json";
  webpage_restore_settings(kSettingsKey, gSettingsPath.c_str());
  // Taken after the restore, so the restored file does not count as a change and is not written
  // straight back.
  stat(gSettingsPath.c_str(), &gSettingsStat);
}

void saveSettingsToStorageIfChanged() {
  if (gSettingsPath.empty()) return;
  struct stat now {};
  if (stat(gSettingsPath.c_str(), &now) != 0 || sameStat(now, gSettingsStat)) return;
  gSettingsStat = now;
  std::ifstream in(gSettingsPath, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An empty file leaves the earlier stored copy in place.
  if (!text.empty()) webpage_store_settings(kSettingsKey, text.c_str());
}

}  // namespace eng::platform
