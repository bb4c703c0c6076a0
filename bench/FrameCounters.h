#pragma once
// The counters the block and render benchmarks report: nanoseconds per frame, and how many
// times faster than real time the frames went, as a plain factor.

#include <benchmark/benchmark.h>

#include <ctime>

// Times a benchmark's loop on the clock the benchmark reports: the thread's processor time, or
// the wall clock for a benchmark that uses real time.
class LoopClock
{
public:
  enum Kind { kProcessorTime, kWallClock };
  explicit LoopClock(Kind kind) : mClock(kind == kWallClock ? CLOCK_MONOTONIC : CLOCK_THREAD_CPUTIME_ID), mStart(Now()) {}
  double Seconds() const { return Now() - mStart; }

private:
  double Now() const
  {
    timespec t {};
    clock_gettime(mClock, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
  }

  clockid_t mClock;
  double mStart;
};

inline void ReportFrames(benchmark::State& state, double frames, double sampleRate, const LoopClock& clock)
{
  state.counters["ns_per_frame"] = benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  const double seconds = clock.Seconds();
  state.counters["realtime_x"] = seconds > 0.0 ? frames / sampleRate / seconds : 0.0;
}
