// Workers wait on a WakeSignal for what the frames hand them: no hand-over may be missed, however
// the raises and the waits interleave.
#include <gtest/gtest.h>

#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/wake_signal.h"

namespace {

struct Handover {
  std::mutex mutex;
  eng::WakeSignal wake;
  std::deque<int> items;
  bool done = false;
};

// Takes items until `done`; returns what it took, in order.
std::vector<int> consume(Handover& h) {
  std::vector<int> taken;
  std::unique_lock<std::mutex> lock(h.mutex);
  for (;;) {
    h.wake.wait(lock, [&] { return h.done || !h.items.empty(); });
    if (h.items.empty()) return taken;
    taken.push_back(h.items.front());
    h.items.pop_front();
  }
}

}  // namespace

TEST(WakeSignalTest, AWaiterOnAnotherThreadGetsEveryItemHandedOver) {
  constexpr int kItems = 20000;
  Handover h;
  std::vector<int> taken;
  std::thread worker([&] { taken = consume(h); });
  for (int i = 0; i < kItems; ++i) {
    {
      std::lock_guard<std::mutex> lock(h.mutex);
      h.items.push_back(i);
    }
    // Every few items raised with the lock held, the others after it.
    if (i % 3 == 0) {
      std::lock_guard<std::mutex> lock(h.mutex);
      h.wake.raise();
    } else {
      h.wake.raise();
    }
    if (i % 1000 == 0) std::this_thread::yield();  // lets the worker catch up and sleep again
  }
  {
    std::lock_guard<std::mutex> lock(h.mutex);
    h.done = true;
  }
  h.wake.raise();
  worker.join();
  ASSERT_EQ(taken.size(), size_t(kItems));
  for (int i = 0; i < kItems; ++i) ASSERT_EQ(taken[size_t(i)], i);
}

TEST(WakeSignalTest, AWaitWhoseConditionHoldsReturnsAtOnceHoldingTheLock) {
  std::mutex m;
  eng::WakeSignal wake;
  std::unique_lock<std::mutex> lock(m);
  int checks = 0;
  wake.wait(lock, [&] { return ++checks > 0; });
  EXPECT_TRUE(lock.owns_lock());
  EXPECT_EQ(checks, 1);
}
