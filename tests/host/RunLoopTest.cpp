#include "host/instance/RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <thread>

#include <unistd.h>

namespace varnel::host {
namespace {

using namespace std::chrono_literals;

struct Counter
{
  std::atomic<int> calls { 0 };
  static void Tick(void* self) { ++static_cast<Counter*>(self)->calls; }
};

TEST(RunLoop, TimersRepeatOnTheLoopThreadUntilRemoved)
{
  RunLoop loop;
  Counter fast;
  Counter slow;
  const int fastId = loop.AddTimer(5ms, Counter::Tick, &fast);
  const int slowId = loop.AddTimer(1000ms, Counter::Tick, &slow);
  ASSERT_GT(fastId, 0);
  ASSERT_GT(slowId, 0);
  EXPECT_NE(fastId, slowId);

  loop.RunUntil([&] { return fast.calls >= 3; });
  EXPECT_EQ(slow.calls, 0);
  loop.RemoveTimer(fastId);
  const int seen = fast.calls;
  const auto until = std::chrono::steady_clock::now() + 30ms;
  loop.RunUntil([&] { return std::chrono::steady_clock::now() >= until; });
  EXPECT_EQ(fast.calls, seen);
  loop.RemoveTimer(slowId);
  EXPECT_EQ(loop.NumTimers(), 0u);
}

TEST(RunLoop, RefusesTimersItCannotServe)
{
  RunLoop loop;
  Counter c;
  const RunLoop::Interval refused[] = {
    0ms, -5ms, RunLoop::Interval(std::numeric_limits<double>::quiet_NaN()),
    RunLoop::Interval(std::numeric_limits<double>::infinity()), 500ns, 25h,
  };
  for (const RunLoop::Interval interval : refused)
    EXPECT_EQ(loop.AddTimer(interval, Counter::Tick, &c), 0) << interval.count() << " ms";
  EXPECT_EQ(loop.AddTimer(10ms, nullptr, &c), 0);
  EXPECT_EQ(loop.AddFdWatch(-1, Counter::Tick, &c), 0);
  EXPECT_EQ(loop.NumTimers(), 0u);
}

// Calls fall due on the exact grid added + n * interval, rounded to the nanosecond, so 60 Hz
// gives 60 calls a second and not 1000 / 17; a late loop drops the calls it missed.
TEST(RunLoop, TimersKeepToTheirGrid)
{
  struct Case
  {
    int64_t numMs, den; // the interval: numMs / den milliseconds
    int callsPerRound;  // calls in numMs milliseconds
  };
  const Case cases[] = {{1000, 60, 60}, {20, 1, 1}, {1, 1, 1}, {1000, 144, 144}, {1000, 24, 24}};
  for (const Case& c : cases)
  {
    RunLoop loop;
    const auto start = RunLoop::Clock::time_point() + 1h;
    auto now = start;
    loop.SetClock([&] { return now; });
    Counter counter;
    const int id = loop.AddTimer(RunLoop::Interval(c.numMs) / static_cast<double>(c.den), Counter::Tick, &counter);
    ASSERT_GT(id, 0);
    // Exact in integers: none of these grids has a point halfway between two nanoseconds.
    auto gridPoint = [&](int64_t n) { return start + std::chrono::nanoseconds((n * c.numMs * 2'000'000 + c.den) / (2 * c.den)); };
    const int rounds = 3;
    for (int n = 1; n <= rounds * c.callsPerRound; ++n)
    {
      now = gridPoint(n) - 1ns;
      loop.RunOnce(0);
      ASSERT_EQ(counter.calls, n - 1) << c.numMs << "/" << c.den << " ms, call " << n;
      now = gridPoint(n);
      loop.RunOnce(0);
      ASSERT_EQ(counter.calls, n) << c.numMs << "/" << c.den << " ms, call " << n;
    }
    EXPECT_EQ(gridPoint(rounds * c.callsPerRound) - start, std::chrono::milliseconds(rounds * c.numMs));

    // Woken just after the 10th point past the last call: one call, then the grid goes on.
    const int last = rounds * c.callsPerRound;
    now = gridPoint(last + 10) + 1ns;
    loop.RunOnce(0);
    EXPECT_EQ(counter.calls, last + 1);
    now = gridPoint(last + 11) - 1ns;
    loop.RunOnce(0);
    EXPECT_EQ(counter.calls, last + 1);
    now = gridPoint(last + 11);
    loop.RunOnce(0);
    EXPECT_EQ(counter.calls, last + 2);
    loop.RemoveTimer(id);
  }
}

// An object whose timer callback removes its own timer, as an instance does on its last tick.
struct SelfRemoving
{
  RunLoop* loop;
  int id = 0;
  int calls = 0;
  static void Tick(void* p)
  {
    auto* self = static_cast<SelfRemoving*>(p);
    ++self->calls;
    self->loop->RemoveTimer(self->id);
  }
};

TEST(RunLoop, ACallbackMayRemoveItsOwnTimer)
{
  RunLoop loop;
  SelfRemoving s { &loop };
  s.id = loop.AddTimer(2ms, SelfRemoving::Tick, &s);
  loop.RunUntil([&] { return s.calls > 0; });
  loop.RunOnce(20);
  EXPECT_EQ(s.calls, 1);
}

struct Slow
{
  std::atomic<bool> inside { false };
  std::atomic<bool> finished { false };
  static void Tick(void* p)
  {
    auto* self = static_cast<Slow*>(p);
    self->inside = true;
    std::this_thread::sleep_for(50ms);
    self->finished = true;
    self->inside = false;
  }
};

TEST(RunLoop, RemovingFromAnotherThreadWaitsForTheRunningCallback)
{
  RunLoop loop;
  Slow slow;
  const int id = loop.AddTimer(1ms, Slow::Tick, &slow);
  std::atomic<bool> stop { false };
  std::thread main([&] { loop.RunUntil([&] { return stop.load(); }, 1); });
  while (!slow.inside)
    std::this_thread::yield();
  loop.RemoveTimer(id);
  // The object may now be destroyed: its callback is over and will not run again.
  EXPECT_TRUE(slow.finished);
  EXPECT_FALSE(slow.inside);
  stop = true;
  main.join();
}

TEST(RunLoop, FdWatchRunsWhenReadable)
{
  RunLoop loop;
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  struct Reader
  {
    int fd;
    int reads = 0;
    static void OnReadable(void* p)
    {
      auto* self = static_cast<Reader*>(p);
      char c;
      if (::read(self->fd, &c, 1) == 1)
        ++self->reads;
    }
  } reader { fds[0] };
  const int id = loop.AddFdWatch(fds[0], Reader::OnReadable, &reader);
  loop.RunOnce(10);
  EXPECT_EQ(reader.reads, 0);
  ASSERT_EQ(::write(fds[1], "xy", 2), 2);
  loop.RunUntil([&] { return reader.reads == 2; });
  loop.RemoveFdWatch(id);
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST(RunLoop, QuitEndsRunFromAnotherThread)
{
  RunLoop loop;
  std::thread quitter([&] {
    std::this_thread::sleep_for(10ms);
    loop.Quit();
  });
  loop.Run();
  quitter.join();
  SUCCEED();
}

} // namespace
} // namespace varnel::host
