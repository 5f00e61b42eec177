/*
 * Owns the listeners and routes input to them. touchBegan ranks the touch listeners by drawing
 * order and collects in claimed_ those whose handler returns true; moves and the end of that touch
 * go only to them. Handlers may remove listeners, so removal during a delivery just sets a flag,
 * and compact erases flagged ones when the outermost delivery is over. Listeners keep a raw node
 * pointer, so removeListenersFor must run before a node is destroyed.
 */
#include "engine/core/events.h"

#include <algorithm>
#include <climits>

#include "engine/core/director.h"
#include "engine/core/node.h"

namespace eng {

TouchListener* EventDispatcher::addTouchListener(std::unique_ptr<TouchListener> l, Node* node) {
  l->node_ = node;
  node->hasListeners_ = true;
  touch_.push_back(std::move(l));
  // The vector holds unique_ptrs, so this pointer survives later additions and stays valid until
  // the listener is erased.
  return touch_.back().get();
}

KeyListener* EventDispatcher::addKeyListener(std::unique_ptr<KeyListener> l, Node* node) {
  l->node_ = node;
  node->hasListeners_ = true;
  keys_.push_back(std::move(l));
  return keys_.back().get();
}

void EventDispatcher::removeListener(TouchListener* l) {
  if (!l) return;
  l->removed_ = true;
  // Must happen before compact, which may free the listener and leave a dangling pointer in
  // claimed_.
  claimed_.erase(std::remove(claimed_.begin(), claimed_.end(), l), claimed_.end());
  compact();
}

void EventDispatcher::removeListener(KeyListener* l) {
  if (!l) return;
  l->removed_ = true;
  compact();
}

void EventDispatcher::removeListenersFor(Node* node) {
  for (auto& l : touch_)
    if (l->node_ == node) {
      l->removed_ = true;
      // During a delivery the flagged listener can outlive its node, so the pointer is dropped
      // here.
      l->node_ = nullptr;
    }
  for (auto& l : keys_)
    if (l->node_ == node) {
      l->removed_ = true;
      l->node_ = nullptr;
    }
  claimed_.erase(std::remove_if(claimed_.begin(), claimed_.end(), [](TouchListener* l) { return l->removed_; }),
                 claimed_.end());
  compact();
}

void EventDispatcher::compact() {
  // A delivery further up the call stack may still hold listener pointers or an index into keys_.
  if (dispatching_ > 0) return;
  touch_.erase(std::remove_if(touch_.begin(), touch_.end(), [](const auto& l) { return l->removed_; }), touch_.end());
  keys_.erase(std::remove_if(keys_.begin(), keys_.end(), [](const auto& l) { return l->removed_; }), keys_.end());
}

size_t EventDispatcher::listenerCount() const {
  size_t n = 0;
  for (const auto& l : touch_) n += !l->removed_;
  for (const auto& l : keys_) n += !l->removed_;
  return n;
}

bool EventDispatcher::reachable(Node* node, Scene* scene) const {
  if (!node || !node->isRunning() || node->isPaused()) return false;
  return node->scene() == scene;
}

namespace {
// Drawing order of every node of the scene: children below zero, the node, the rest.
void numberNodes(Node* n, std::vector<std::pair<const Node*, int>>& order, int& counter) {
  const auto& kids = n->sortedChildren();
  size_t i = 0;
  // Relies on children sorted by ascending z, as the loop stops at the first one not below zero.
  // Leaf children at -1 and 2 give the first child 0, the node 1 and the second child 2.
  for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) numberNodes(kids[i], order, counter);
  order.push_back({n, counter++});
  for (; i < kids.size(); ++i) numberNodes(kids[i], order, counter);
}
}  // namespace

const std::vector<TouchListener*>& EventDispatcher::touchListenersInPriority(Scene* scene) {
  priority_.clear();
  if (!scene) return priority_;
  // Reused buffers: a touch that begins allocates nothing once they have grown.
  drawOrder_.clear();
  int counter = 0;
  numberNodes(scene, drawOrder_, counter);
  std::sort(drawOrder_.begin(), drawOrder_.end());  // by node, for the look-ups below
  auto drawnAt = [this](const Node* n) {
    // INT_MIN sorts before any counter value, so the search lands on the node's own entry if it
    // has one.
    const auto it = std::lower_bound(drawOrder_.begin(), drawOrder_.end(), std::pair<const Node*, int>{n, INT_MIN});
    return it != drawOrder_.end() && it->first == n ? it->second : 0;
  };
  ranked_.clear();
  for (auto& l : touch_)
    if (!l->removed_ && l->enabled && reachable(l->node_, scene))
      ranked_.push_back({drawnAt(l->node_), ranked_.size(), l.get()});
  // Top-drawn first; listeners of one node keep the order they were added in.
  std::sort(ranked_.begin(), ranked_.end(), [](const Ranked& a, const Ranked& b) {
    // std::sort is not stable, so equal drawnAt values need the explicit tie-break on added.
    return a.drawnAt != b.drawnAt ? a.drawnAt > b.drawnAt : a.added < b.added;
  });
  for (const Ranked& r : ranked_) priority_.push_back(r.listener);
  return priority_;
}

template <class F>
void EventDispatcher::deliver(F&& f) {
  // Counts nesting: a handler may start another delivery, and the inner one's compact then does
  // nothing.
  ++dispatching_;
  f();
  --dispatching_;
  compact();
}

const std::vector<TouchListener*>& EventDispatcher::snapshotClaimed() {
  const size_t depth = static_cast<size_t>(dispatching_);
  if (snapshots_.size() < depth) snapshots_.resize(depth);
  // Works only inside deliver, where the depth is at least 1. If a move handler calls touchEnded,
  // the move reads snapshots_[0] while the end fills snapshots_[1].
  std::vector<TouchListener*>& s = snapshots_[depth - 1];
  s.assign(claimed_.begin(), claimed_.end());
  return s;
}

void EventDispatcher::touchBegan(Vec2 p) {
  // Disabling blocks new touches and keys only; a touch already down still gets its moves and its
  // end.
  if (!enabled_ || touchDown_) return;
  Scene* scene = Director::get().runningScene();
  touchDown_ = true;
  current_ = Touch{++nextTouchId_, p, p, p};
  claimed_.clear();
  deliver([&] {
    for (TouchListener* l : touchListenersInPriority(scene)) {
      if (l->removed_ || !l->onTouchBegan) continue;
      // Checked again because an earlier handler may have paused this node or taken it out of the
      // scene since the ranking.
      if (!reachable(l->node_, scene)) continue;
      if (l->onTouchBegan(&current_)) {
        // A handler that removed its own listener claims nothing, since the pointer dies after the
        // delivery, but its swallow flag still counts.
        if (!l->removed_) claimed_.push_back(l);
        if (l->swallow) break;
      }
    }
  });
}

void EventDispatcher::touchMoved(Vec2 p) {
  if (!touchDown_) return;
  // Saved before the overwrite: after moves to x = 5 and then x = 8, handlers see previous 5 and
  // current 8.
  current_.previousLocation = current_.location;
  current_.location = p;
  Scene* scene = Director::get().runningScene();
  deliver([&] {
    for (TouchListener* l : snapshotClaimed())
      if (!l->removed_ && l->onTouchMoved && reachable(l->node_, scene)) l->onTouchMoved(&current_);
  });
}

void EventDispatcher::touchEnded(Vec2 p) { finishTouch(p, false); }

void EventDispatcher::touchCancelled(Vec2 p) { finishTouch(p, true); }

void EventDispatcher::finishTouch(Vec2 p, bool cancelled) {
  if (!touchDown_) return;
  current_.previousLocation = current_.location;
  current_.location = p;
  // Cleared before the handlers run, so a nested touchEnded or touchCancelled returns at once.
  touchDown_ = false;
  Scene* scene = Director::get().runningScene();
  deliver([&] {
    const std::vector<TouchListener*>& targets = snapshotClaimed();
    // The snapshot keeps the targets, so claimed_ is free for a touch that a handler may begin.
    claimed_.clear();
    for (TouchListener* l : targets) {
      if (l->removed_) continue;
      // A cancelled touch reaches its listeners even when their scene is no longer on top.
      if (cancelled) {
        if (l->onTouchCancelled) l->onTouchCancelled(&current_);
      } else if (l->onTouchEnded && reachable(l->node_, scene)) {
        l->onTouchEnded(&current_);
      }
    }
  });
}

void EventDispatcher::keyPressed(int code) { dispatchKey(code, &KeyListener::onKeyPressed); }

void EventDispatcher::keyReleased(int code) { dispatchKey(code, &KeyListener::onKeyReleased); }

void EventDispatcher::dispatchKey(int code, std::function<void(int)> KeyListener::*handler) {
  if (!enabled_) return;
  Scene* scene = Director::get().runningScene();
  deliver([&] {
    // Listeners added by a handler wait for the next key. Indexing, unlike iterators, survives the
    // reallocation such an addition can cause.
    const size_t n = keys_.size();
    for (size_t i = 0; i < n; ++i) {
      KeyListener* l = keys_[i].get();
      if (!l->removed_ && l->enabled && l->*handler && reachable(l->node_, scene)) (l->*handler)(code);
    }
  });
}

TouchListener* EventDispatcher::addSwallowingTouchListener(Node* node, std::function<bool(Touch*)> began,
                                                          std::function<void(Touch*)> moved,
                                                          std::function<void(Touch*)> ended,
                                                          std::function<void(Touch*)> cancelled) {
  auto l = std::make_unique<TouchListener>();
  l->setSwallowTouches(true);
  // With an empty began handler the listener is skipped by touchBegan, so it claims nothing and
  // its other handlers stay silent.
  l->onTouchBegan = std::move(began);
  l->onTouchMoved = std::move(moved);
  l->onTouchEnded = std::move(ended);
  l->onTouchCancelled = std::move(cancelled);
  return addTouchListener(std::move(l), node);
}

}  // namespace eng
