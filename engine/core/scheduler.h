#pragma once
// Steps actions, per-frame updates and timers of every node, in that order, once per frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/node.h"

namespace eng {

struct Timer {
  std::string key;
  std::function<void(float)> fn;
  double interval = 0;
  unsigned repeat = kRepeatForever;  // runs left after the next one
  double delay = 0;
  double elapsed = 0;
  bool inDelay = false;
  bool removed = false;
  uint64_t bornTick = 0;  // first frame that steps it
};

class Scheduler {
 public:
  // One frame: actions, then update(dt) of nodes that asked for it, then timers.
  void tick(double dt);
  uint64_t tickCount() const { return tick_; }
  bool isTicking() const { return ticking_; }
  // Milliseconds spent in each part of the ticks so far, for benchmarks (main thread, always on:
  // a clock read per part). Actions include destroying the ones that finished.
  struct TickTimes {
    double actionsMs = 0, updatesMs = 0, timersMs = 0;
  };
  const TickTimes& tickTimes() const { return times_; }

  // Node bookkeeping (called by Node).
  void track(Node* node);
  void untrack(Node* node);
  void addAction(Node* node, std::unique_ptr<Action> action);
  void removeAction(Node* node, Action* action);
  // Hands a node's action back, stopped, to be run again later (see Node::takeAction).
  std::unique_ptr<Action> takeAction(Node* node, Action* action);
  void removeAllActions(Node* node);
  // A timer to fill in and add: one a past frame retired when there is one, so that a node
  // scheduling itself again and again (an idle cycle) allocates nothing.
  std::unique_ptr<Timer> newTimer();
  void addTimer(Node* node, std::unique_ptr<Timer> timer);
  void removeTimer(Node* node, std::string_view key);
  void removeAllTimers(Node* node);

  // Nodes with actions, timers or updates (for tests and dumps).
  size_t trackedCount() const;

 private:
  void stepActions(double dt);
  void stepUpdates(double dt);
  void stepTimers(double dt);
  void compact();
  void retire(std::unique_ptr<Action> a);

  std::vector<Node*> nodes_;
  std::vector<std::unique_ptr<Action>> retiredActions_;
  std::vector<std::unique_ptr<Timer>> retiredTimers_;
  std::vector<std::unique_ptr<Timer>> spareTimers_;  // retired, emptied, to be reused
  uint64_t tick_ = 0;
  TickTimes times_;
  bool ticking_ = false;
  bool needsCompact_ = false;
};

}  // namespace eng
