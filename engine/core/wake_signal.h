#pragma once
// What worker threads wait on and a frame raises without ever blocking. A condition variable's
// notify can make the notifying thread wait until the waiters it woke before have run: frames
// that woke an image worker lost 1-5 ms that way on a busy machine. Raising this is an atomic
// increment, and a system call only when a waiter sleeps.
#include <atomic>
#include <cstdint>
#include <mutex>

namespace eng {

class WakeSignal {
 public:
  // After changing, under the waiters' mutex, what they wait for (with the mutex held or not).
  void raise() {
    count_.fetch_add(1, std::memory_order_release);
    count_.notify_all();
  }
  // With `lock` held: returns, holding it, once `ready()` is true.
  template <class Ready>
  void wait(std::unique_lock<std::mutex>& lock, Ready ready) {
    // What ready() reads changes under the lock before the count goes up: a count read under the
    // lock and still the same later means nothing changed since.
    while (!ready()) {
      const uint32_t seen = count_.load(std::memory_order_acquire);
      lock.unlock();
      count_.wait(seen, std::memory_order_acquire);
      lock.lock();
    }
  }

 private:
  std::atomic<uint32_t> count_{0};
};

}  // namespace eng
