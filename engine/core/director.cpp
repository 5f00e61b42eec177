/*
 * Owns the scene stack and advances it frame by frame. replaceScene only fills pending_, and step
 * makes the switch, while pushScene and popScene act at once. Scenes that leave are exited,
 * cleaned up and parked in graveyard_ instead of being deleted on the spot, so code still running
 * inside them stays valid until flushDestroyed.
 */
#include "engine/core/director.h"

#include "engine/core/lap_timer.h"
#include "engine/render/render_queue.h"

namespace eng {

Director& Director::get() {
  // Never destroyed: static nodes of a module may outlive any ordinary static.
  static Director* instance = new Director();
  return *instance;
}

Director::Director() = default;

Scene* Director::runningScene() const { return stack_.empty() ? nullptr : stack_.back().get(); }

void Director::runWithScene(std::unique_ptr<Scene> scene) {
  if (!scene) return;
  if (stack_.empty() && !pending_) {
    // The first scene starts at once.
    Scene* raw = scene.get();
    stack_.push_back(std::move(scene));
    showDesignOf(raw);
    raw->onEnter();
    notify("run", raw);
    return;
  }
  // With a scene running or pending, this becomes a replacement without a fade.
  replaceScene(std::move(scene), 0);
}

void Director::replaceScene(std::unique_ptr<Scene> scene, float fadeSeconds) {
  if (!scene) return;
  if (pending_) {
    // The earlier pending scene never entered, so it gets cleanup but no onExit.
    pending_->cleanup();
    deferDestroy(std::move(pending_));
  }
  pending_ = std::move(scene);
  fadeTotal_ = fadeLeft_ = fadeSeconds > 0 ? fadeSeconds : 0;
}

void Director::applyPendingScene() {
  if (!pending_) return;
  if (!stack_.empty()) {
    std::unique_ptr<Scene> old = std::move(stack_.back());
    stack_.pop_back();
    old->onExit();
    old->cleanup();
    deferDestroy(std::move(old));
  }
  // Read only after the old scene's exit hooks have run, since these may call replaceScene and
  // change pending_.
  Scene* raw = pending_.get();
  stack_.push_back(std::move(pending_));
  showDesignOf(raw);
  raw->onEnter();
  notify("replace", raw);
}

void Director::pushScene(std::unique_ptr<Scene> scene) {
  if (!scene) return;
  Scene* raw = scene.get();
  // Without cleanup, because the covered scene stays on the stack and popScene enters it again.
  if (!stack_.empty()) stack_.back()->onExit();
  stack_.push_back(std::move(scene));
  showDesignOf(raw);
  raw->onEnter();
  notify("push", raw);
}

void Director::popScene() {
  if (stack_.size() < 2) {
    // The last scene is not popped: it stays on the stack and ended_ stops further steps.
    if (stack_.size() == 1) end();
    return;
  }
  std::unique_ptr<Scene> top = std::move(stack_.back());
  stack_.pop_back();
  top->onExit();
  top->cleanup();
  deferDestroy(std::move(top));
  showDesignOf(stack_.back().get());
  stack_.back()->onEnter();
  notify("pop", stack_.back().get());
}

void Director::end() { ended_ = true; }

void Director::showDesignOf(const Scene* scene) { view_.setSceneDesign(scene ? scene->ownDesign() : std::nullopt); }

void Director::purgeCachedData() {
  for (auto& h : earlyPurgeHooks_) h();
  for (auto& h : purgeHooks_) h();
}

void Director::runOnMainThread(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(queueMutex_);
  queue_.push_back(std::move(fn));
}

void Director::drainMainThreadQueue() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    // Swapping under the lock and running outside it lets a job call runOnMainThread without
    // deadlock; what it adds waits for the next step.
    work.swap(queue_);
  }
  for (auto& fn : work) fn();
}

void Director::deferDestroy(std::unique_ptr<Node> node) {
  if (node) graveyard_.push_back(std::move(node));
}

void Director::flushDestroyed() {
  if (graveyard_.empty()) return;
  LapTimer lap;
  // Destructors may remove more nodes; keep going until nothing is left.
  while (!graveyard_.empty()) {
    std::vector<std::unique_ptr<Node>> batch;
    // Destructors may call deferDestroy, so the vector being cleared must not be the one they push
    // to.
    batch.swap(graveyard_);
    batch.clear();
  }
  stepTimes_.teardownMs += lap.lap();
}

float Director::fadeAmount() const { return fadeTotal_ > 0 ? fadeLeft_ / fadeTotal_ : 0; }

void Director::step(double dt) {
  // Queued work and a pending scene are kept while frames are stopped.
  if (!animating_ || ended_) return;
  LapTimer lap;
  drainMainThreadQueue();
  stepTimes_.queueMs += lap.lap();
  applyPendingScene();
  stepTimes_.sceneMs += lap.lap();
  // The frame that switches scenes already counts: a 0.5 s fade stepped by 0.1 leaves 0.4, so
  // fadeAmount gives about 0.8.
  if (fadeLeft_ > 0) fadeLeft_ = fadeLeft_ > dt ? static_cast<float>(fadeLeft_ - dt) : 0;
  // Only the main thread writes the clock (load and store: older standard libraries have no
  // += on an atomic double).
  time_.store(time_.load() + dt);
  ++frames_;
  scheduler_.tick(dt);
  // Starts a new lap so that the scheduler's time is not charged to the first hook.
  lap.lap();
  for (auto& h : frameHooks_) {
    h(dt);
    stepTimes_.hooksMs += lap.lap();
  }
  flushDestroyed();
}

void Director::render(RenderQueue& queue) {
  queue.clear();
  queue.setDesignSize(view_.designSize());
  if (Scene* s = runningScene()) s->visit(queue, Mat4::identity());
}

void Director::reset() {
  pending_.reset();
  while (!stack_.empty()) {
    std::unique_ptr<Scene> s = std::move(stack_.back());
    stack_.pop_back();
    s->onExit();
    s->cleanup();
    deferDestroy(std::move(s));
  }
  flushDestroyed();
  scheduler_.tick(0);  // releases retired actions and timers
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.clear();
  }
  // Frame and purge hooks stay registered through a reset.
  sceneObserver_ = nullptr;
  view_.setSceneDesign(std::nullopt);
  fadeTotal_ = fadeLeft_ = 0;
  time_ = 0;
  frames_ = 0;
  animating_ = true;
  ended_ = false;
  // Ends a touch still down, as touchBegan would otherwise ignore the next one.
  events_.touchCancelled({});
}

}  // namespace eng
