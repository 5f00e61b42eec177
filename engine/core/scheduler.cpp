/*
 * Runs each frame over a flat list of node pointers, in which every tracked node knows its own
 * slot. Call-backs may add or remove nodes, actions and timers at any moment, so removal during a
 * frame leaves an empty slot or a mark instead of shifting the lists, and the step loops go by
 * index. Once the three steps are over, compact() closes the gaps, and tick() then destroys
 * retired actions and recycles retired timers.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/action.h"
#include "engine/core/lap_timer.h"

namespace eng {

namespace {
// Frame times are sums of 1/60; a callback due at 0.6 s must fire on the 36th frame.
constexpr double kTimeEpsilon = 1e-7;
// Retired timers kept for reuse, at most.
constexpr size_t kSpareTimers = 256;
}  // namespace

// A slot of -1 means the node is not in the list, so repeated calls add it once.
void Scheduler::track(Node* node) {
  if (node->schedulerSlot_ >= 0) return;
  node->schedulerSlot_ = static_cast<int>(nodes_.size());
  nodes_.push_back(node);
}

// The node's place is emptied, not erased: other nodes' slots stay right, and a running loop sees
// from nodes_[i] != n that the node has gone.
void Scheduler::untrack(Node* node) {
  if (node->schedulerSlot_ >= 0 && node->schedulerSlot_ < static_cast<int>(nodes_.size()) &&
      nodes_[node->schedulerSlot_] == node) {
    nodes_[node->schedulerSlot_] = nullptr;
    needsCompact_ = true;
  }
  node->schedulerSlot_ = -1;
  // Actions and timers that are being stepped right now must outlive this frame.
  // The node is going away: its actions are dropped without touching it again.
  for (auto& a : node->actions_)
    if (a) retiredActions_.push_back(std::move(a));
  node->actions_.clear();
  for (auto& t : node->timers_)
    if (t) retiredTimers_.push_back(std::move(t));
  node->timers_.clear();
}

// Removal can come from inside the action's own step, so the object is kept until the end of a
// tick.
void Scheduler::retire(std::unique_ptr<Action> a) {
  if (!a->isDone()) a->stop();
  retiredActions_.push_back(std::move(a));
}

void Scheduler::addAction(Node* node, std::unique_ptr<Action> action) {
  track(node);
  // Within tick 7 it gets 8, so stepActions passes over it until tick 8; between frames it gets 7,
  // and tick 8 steps it.
  action->bornTick_ = ticking_ ? tick_ + 1 : tick_;  // started during a frame: first stepped by the next one
  action->start(node);
  node->actions_.push_back(std::move(action));
}

// Leaves a null entry, since stepActions may be going through this vector by index; compact()
// erases it.
void Scheduler::removeAction(Node* node, Action* action) {
  for (auto& a : node->actions_) {
    if (a.get() == action) {
      retire(std::move(a));
      needsCompact_ = true;
      return;
    }
  }
}

// Unlike removeAction, ownership goes to the caller and nothing is retired; null when the node
// does not hold this action.
std::unique_ptr<Action> Scheduler::takeAction(Node* node, Action* action) {
  for (auto& a : node->actions_) {
    if (a.get() != action) continue;
    if (!a->isDone()) a->stop();
    needsCompact_ = true;
    return std::move(a);
  }
  return nullptr;
}

void Scheduler::removeAllActions(Node* node) {
  for (auto& a : node->actions_)
    if (a) retire(std::move(a));
  needsCompact_ = true;
}

void Scheduler::addTimer(Node* node, std::unique_ptr<Timer> timer) {
  track(node);
  // A key has one live timer per node. This must come before the push, or the new timer would be
  // marked as removed too.
  removeTimer(node, timer->key);
  timer->bornTick = ticking_ ? tick_ + 1 : tick_;
  node->timers_.push_back(std::move(timer));
}

// Only marks the timer: its function may be the one running now, and destroying it would destroy
// the closure under it.
void Scheduler::removeTimer(Node* node, std::string_view key) {
  for (auto& t : node->timers_) {
    if (t && !t->removed && t->key == key) {
      t->removed = true;
      needsCompact_ = true;
    }
  }
}

void Scheduler::removeAllTimers(Node* node) {
  for (auto& t : node->timers_)
    if (t) t->removed = true;
  needsCompact_ = true;
}

size_t Scheduler::trackedCount() const {
  return static_cast<size_t>(std::count_if(nodes_.begin(), nodes_.end(), [](Node* n) { return n != nullptr; }));
}

void Scheduler::tick(double dt) {
  LapTimer lap;
  ++tick_;
  ticking_ = true;
  stepActions(dt);
  times_.actionsMs += lap.lap();
  stepUpdates(dt);
  times_.updatesMs += lap.lap();
  stepTimers(dt);
  ticking_ = false;
  // Must follow the three steps, as it moves nodes to other slots, and precede the clearing below,
  // as it adds to both retired lists.
  compact();
  times_.timersMs += lap.lap();
  retiredActions_.clear();
  times_.actionsMs += lap.lap();
  for (auto& t : retiredTimers_) {
    t->fn = nullptr;  // what the call-back holds goes now, as with the timer itself
    if (spareTimers_.size() < kSpareTimers) spareTimers_.push_back(std::move(t));
  }
  // Timers that found no room among the spares are destroyed here.
  retiredTimers_.clear();
  times_.timersMs += lap.lap();
}

// A reused timer is reset to the defaults, so no key, count or mark of its former use is carried
// over.
std::unique_ptr<Timer> Scheduler::newTimer() {
  if (spareTimers_.empty()) return std::make_unique<Timer>();
  std::unique_ptr<Timer> t = std::move(spareTimers_.back());
  spareTimers_.pop_back();
  *t = Timer{};
  return t;
}

void Scheduler::stepActions(double dt) {
  // The count is taken once, so nodes added by call-backs wait for a later pass; indexing survives
  // a reallocation of the vector.
  const size_t count = nodes_.size();
  for (size_t i = 0; i < count; ++i) {
    Node* n = nodes_[i];
    if (!n || n->paused_) continue;
    const size_t actions = n->actions_.size();
    for (size_t j = 0; j < actions && nodes_[i] == n; ++j) {
      Action* a = n->actions_[j].get();
      if (!a || a->isDone() || tick_ < a->bornTick_) continue;
      // A result of zero or more means finished.
      if (a->step(dt) >= 0 && !a->isStopped()) {
        // Finished: drop it unless a call-back already removed it.
        if (j < n->actions_.size() && n->actions_[j].get() == a) {
          retiredActions_.push_back(std::move(n->actions_[j]));
          needsCompact_ = true;
        }
      }
      if (n->paused_) break;
    }
  }
}

void Scheduler::stepUpdates(double dt) {
  const size_t count = nodes_.size();
  for (size_t i = 0; i < count; ++i) {
    Node* n = nodes_[i];
    if (n && !n->paused_ && n->wantsUpdate_) n->update(static_cast<float>(dt));
  }
}

void Scheduler::stepTimers(double dt) {
  const size_t count = nodes_.size();
  for (size_t i = 0; i < count; ++i) {
    Node* n = nodes_[i];
    if (!n || n->paused_) continue;
    const size_t timers = n->timers_.size();
    for (size_t j = 0; j < timers && nodes_[i] == n && !n->paused_; ++j) {
      Timer* t = n->timers_[j].get();
      if (!t || t->removed || tick_ < t->bornTick) continue;
      t->elapsed += dt;
      if (t->inDelay) {
        // The delay counts as the first run's wait, and any surplus goes to the first interval:
        // 0.51 s elapsed of a 0.5 s delay leaves 0.01 s.
        if (t->elapsed + kTimeEpsilon < t->delay) continue;
        t->elapsed -= t->delay;
        t->inDelay = false;
        t->fn(static_cast<float>(t->delay));
        // Reading t is still valid if the call-back untracked the node, because untrack() moves
        // its timers to the retired list.
        if (nodes_[i] != n || t->removed) continue;
        if (t->repeat == 0) {
          t->removed = true;
          needsCompact_ = true;
          continue;
        }
        if (t->repeat != kRepeatForever) --t->repeat;
        continue;
      }
      // Without an interval the timer runs on every frame and gets the frame's own dt.
      if (t->interval <= 0) {
        t->elapsed = 0;
        t->fn(static_cast<float>(dt));
      } else {
        if (t->elapsed + kTimeEpsilon < t->interval) continue;
        // At most one run per frame, with the surplus kept: an interval of 0.1 s and a frame of
        // 0.25 s give one run and leave 0.15 s.
        t->elapsed -= t->interval;
        t->fn(static_cast<float>(t->interval));
      }
      if (nodes_[i] != n || t->removed) continue;
      // A repeat of 2 gives three runs: 2 becomes 1, then 0, and the third run removes the timer.
      if (t->repeat == 0) {
        t->removed = true;
        needsCompact_ = true;
      } else if (t->repeat != kRepeatForever) {
        --t->repeat;
      }
    }
  }
}

void Scheduler::compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  size_t out = 0;
  for (size_t i = 0; i < nodes_.size(); ++i) {
    Node* n = nodes_[i];
    if (!n) continue;
    auto& acts = n->actions_;
    for (auto& a : acts)
      if (a && a->isDone()) retiredActions_.push_back(std::move(a));
    acts.erase(std::remove(acts.begin(), acts.end(), nullptr), acts.end());
    auto& tms = n->timers_;
    for (auto& t : tms)
      if (t && t->removed) retiredTimers_.push_back(std::move(t));
    tms.erase(std::remove(tms.begin(), tms.end(), nullptr), tms.end());
    // A node with nothing left to step leaves the list; slot -1 lets track() add it again.
    if (acts.empty() && tms.empty() && !n->wantsUpdate_) {
      n->schedulerSlot_ = -1;
      continue;
    }
    // Nodes keep their order: in [A, null, C], C moves from slot 2 to slot 1.
    n->schedulerSlot_ = static_cast<int>(out);
    nodes_[out++] = n;
  }
  nodes_.resize(out);
}

}  // namespace eng
