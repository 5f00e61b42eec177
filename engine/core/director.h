#pragma once
// Runs scenes: the running scene, scenes pushed over it, replacement, the frame step on the
// virtual clock, and work handed over to the main thread.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/events.h"
#include "engine/core/node.h"
#include "engine/core/scheduler.h"
#include "engine/core/view.h"

namespace eng {

class RenderQueue;

class Director {
 public:
  static Director& get();

  void runWithScene(std::unique_ptr<Scene> scene);
  // The switch happens at the start of the next frame; a fade longer than 0 s covers it.
  void replaceScene(std::unique_ptr<Scene> scene, float fadeSeconds = 0);
  // The covered scene pauses (actions, timers, listeners) and resumes where it was when popped.
  void pushScene(std::unique_ptr<Scene> scene);
  void popScene();
  void end();
  bool hasEnded() const { return ended_; }

  Scene* runningScene() const;
  // A replacement asked for and not yet switched to (it switches at the start of the next frame).
  bool hasPendingScene() const { return pending_ != nullptr; }
  size_t sceneStackDepth() const { return stack_.size(); }
  // Scene changes are observed by traces: op is "run", "replace", "push" or "pop".
  using SceneObserver = std::function<void(const char* op, Scene* scene)>;
  void setSceneObserver(SceneObserver obs) { sceneObserver_ = std::move(obs); }

  View& view() { return view_; }
  Size visibleSize() const { return view_.visibleSize(); }
  Vec2 visibleOrigin() const { return view_.visibleOrigin(); }
  Size winSize() const { return view_.designSize(); }

  void setAnimationInterval(double seconds) { interval_ = seconds; }
  double animationInterval() const { return interval_; }
  void setDisplayStats(bool on) { stats_ = on; }
  // The frame loop's switch: while stopped, frames do nothing (background).
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }

  // Drops cached data (textures...) through the hooks that caches register.
  void purgeCachedData();
  void addPurgeHook(std::function<void()> hook) { purgeHooks_.push_back(std::move(hook)); }
  // Runs before the other purge hooks: caches of parsed data that hold textures let go of them
  // before the texture cache drops what nothing holds.
  void addEarlyPurgeHook(std::function<void()> hook) { earlyPurgeHooks_.push_back(std::move(hook)); }
  // Called with dt at the end of every frame (audio clocks, platform services).
  void addFrameHook(std::function<void(double)> hook) { frameHooks_.push_back(std::move(hook)); }

  // One frame of dt seconds: work handed to the main thread, pending scene changes, actions,
  // updates, timers, then destruction of removed nodes.
  void step(double dt);
  // Virtual time of the frames run so far (readable from any thread: traces stamp events the
  // host sends from its own).
  double time() const { return time_.load(std::memory_order_relaxed); }
  uint64_t frameCount() const { return frames_.load(std::memory_order_relaxed); }
  // Builds the draw list of the running scene.
  void render(RenderQueue& queue);

  // Thread-safe: runs fn on the main thread at the start of the next frame.
  void runOnMainThread(std::function<void()> fn);

  Scheduler& scheduler() { return scheduler_; }
  EventDispatcher& eventDispatcher() { return events_; }

  // A removed node waits here until the end of the frame.
  void deferDestroy(std::unique_ptr<Node> node);
  void flushDestroyed();
  // Milliseconds spent in each part of the frame steps since the start, for benchmarks (main
  // thread, always on). Each frame hook's time is added as it returns, so a hook reading these
  // sees the hooks before it. The scheduler's parts are in scheduler().tickTimes().
  struct StepTimes {
    double queueMs = 0;     // work handed over to the main thread
    double sceneMs = 0;     // pending scene changes (the new scene's onEnter)
    double hooksMs = 0;     // frame hooks
    double teardownMs = 0;  // destroying removed nodes (replaced scenes' trees included)
  };
  const StepTimes& stepTimes() const { return stepTimes_; }
  double teardownMs() const { return stepTimes_.teardownMs; }

  // Fade overlay of a timed replacement: 0..1 (for the renderer).
  float fadeAmount() const;

  // Tears everything down (tests, shutdown): scenes, nodes, queued work, listeners.
  void reset();

 private:
  Director();
  void applyPendingScene();
  // The view shows the design of the scene that now runs.
  void showDesignOf(const Scene* scene);
  void drainMainThreadQueue();
  void notify(const char* op, Scene* s) {
    if (sceneObserver_) sceneObserver_(op, s);
  }

  std::vector<std::unique_ptr<Scene>> stack_;
  std::unique_ptr<Scene> pending_;
  bool pendingIsRun_ = false;
  float fadeTotal_ = 0, fadeLeft_ = 0;
  View view_;
  Scheduler scheduler_;
  EventDispatcher events_;
  std::vector<std::unique_ptr<Node>> graveyard_;
  StepTimes stepTimes_;
  std::mutex queueMutex_;
  std::vector<std::function<void()>> queue_;
  std::vector<std::function<void()>> earlyPurgeHooks_, purgeHooks_;
  std::vector<std::function<void(double)>> frameHooks_;
  SceneObserver sceneObserver_;
  double interval_ = 1.0 / 60;
  std::atomic<double> time_ = 0;
  std::atomic<uint64_t> frames_ = 0;
  bool animating_ = true;
  bool ended_ = false;
  bool stats_ = false;
};

}  // namespace eng
