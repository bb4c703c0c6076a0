// Makes construction fail at every allocation in turn by replacing the global allocator in
// this test program: each failure must leave the creation lock free and leak nothing.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <new>

#include "tests/support/VarnelFixture.h"

namespace {

// The n-th allocation on the armed thread throws; 0 disarms.
thread_local long tAllocationsUntilFailure = 0;

void* Allocate(std::size_t size)
{
  if (tAllocationsUntilFailure > 0 && --tAllocationsUntilFailure == 0)
    throw std::bad_alloc();
  if (void* p = std::malloc(size ? size : 1))
    return p;
  throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

TEST(VarnelCreation, FailureAtAnyAllocationLeavesTheCreationLockFree)
{
  int failures = 0;
  for (long failAt = 1;; ++failAt)
  {
    tAllocationsUntilFailure = failAt;
    bool failed = false;
    try
    {
      auto varnel = MakeVarnel();
      tAllocationsUntilFailure = 0;
      EXPECT_EQ(varnel->GetParam(0)->Value(), 3.0);
    }
    catch (const std::bad_alloc&)
    {
      failed = true;
    }
    tAllocationsUntilFailure = 0;
    if (!failed)
      break;
    ++failures;

    // Another thread can create at once: the lock was released on the way out. The lock is
    // recursive, so only another thread shows it.
    auto next = std::async(std::launch::async, [] { return MakeVarnel() != nullptr; });
    ASSERT_EQ(next.wait_for(std::chrono::seconds(30)), std::future_status::ready)
      << "creation lock still held after a failure at allocation " << failAt;
    EXPECT_TRUE(next.get());
  }
  RecordProperty("failedAllocations", failures);
  // At least the effect's own allocation failed once.
  EXPECT_GT(failures, 0);
}
