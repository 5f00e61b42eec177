#pragma once
// Heap allocations counted by the test program's own operator new, only on the test's thread and
// only inside a CountAllocations scope. Exactly one source file of a test program defines
// PLAYDAY_DEFINE_COUNTING_NEW before including this header, which then replaces the global
// operator new and delete. The sanitizer builds keep their own allocator: there
// PLAYDAY_COUNTS_ALLOCATIONS is 0 and the tests that count skip.
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PLAYDAY_COUNTS_ALLOCATIONS 0
#else
#define PLAYDAY_COUNTS_ALLOCATIONS 1
#endif

namespace test_support {

inline thread_local bool tCountingAllocations = false;
inline thread_local size_t tAllocations = 0;

// Counts the allocations of this thread while it lives.
class CountAllocations {
 public:
  CountAllocations() {
    tAllocations = 0;
    tCountingAllocations = true;
  }
  ~CountAllocations() { tCountingAllocations = false; }
  CountAllocations(const CountAllocations&) = delete;
  CountAllocations& operator=(const CountAllocations&) = delete;
  size_t count() const { return tAllocations; }
};

}  // namespace test_support

#if PLAYDAY_COUNTS_ALLOCATIONS && defined(PLAYDAY_DEFINE_COUNTING_NEW)
namespace test_support {
inline void* countedAllocate(size_t n) {
  if (tCountingAllocations) ++tAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
inline void* countedAllocate(size_t n, const std::nothrow_t&) noexcept {
  if (tCountingAllocations) ++tAllocations;
  return std::malloc(n ? n : 1);
}
}  // namespace test_support
void* operator new(size_t n) { return test_support::countedAllocate(n); }
void* operator new[](size_t n) { return test_support::countedAllocate(n); }
void* operator new(size_t n, const std::nothrow_t& t) noexcept { return test_support::countedAllocate(n, t); }
void* operator new[](size_t n, const std::nothrow_t& t) noexcept { return test_support::countedAllocate(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
#endif
