#pragma once
// The host's main-thread loop: repeating timers and file-descriptor watches, served with
// poll(). Registration may come from any thread; callbacks run on the thread that runs the
// loop. Once RemoveTimer or RemoveFdWatch returns, that callback is not running and will not
// run again, so an object may remove its callback and then destroy itself. Timers of 1 us to one
// day are served, on their grid of added + n * interval, waited for to the nanosecond.

#include "platform/aax/IRunLoop.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace varnel::host {

class RunLoop final : public iplug::IRunLoop
{
public:
  RunLoop();
  ~RunLoop() override;
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;

  int AddTimer(Interval interval, Callback cb, void* context) override;
  void RemoveTimer(int id) override;
  int AddFdWatch(int fd, Callback cb, void* context) override;
  void RemoveFdWatch(int id) override;

  // Waits at most maxWaitMs for a timer or a readable fd and runs what is due.
  void RunOnce(int maxWaitMs);
  // Runs until done() is true; done is checked at least every checkMs.
  void RunUntil(const std::function<bool()>& done, int checkMs = 10);
  // Runs until Quit() is called (from any thread).
  void Run();
  void Quit();

  size_t NumTimers() const;

  using Clock = std::chrono::steady_clock;
  // The clock that timers are added and fall due on; tests install their own.
  void SetClock(std::function<Clock::time_point()> now);

private:
  struct Timer
  {
    Interval interval;
    Clock::time_point added;
    int64_t next; // the grid point `due` is: added + next * interval
    Clock::time_point due;
    Callback cb;
    void* context;
  };
  // The n-th point of the timer's grid.
  static Clock::time_point GridPoint(const Timer& timer, int64_t n);
  struct FdWatch
  {
    int fd;
    Callback cb;
    void* context;
  };

  void Wake();
  void Remove(int id);
  // Runs one callback with the lock released; `lock` is held on entry and on return.
  void Dispatch(std::unique_lock<std::mutex>& lock, int id, Callback cb, void* context);

  mutable std::mutex mMutex;
  std::condition_variable mCallbackDone;
  std::map<int, Timer> mTimers;
  std::map<int, FdWatch> mWatches;
  int mNextId = 1;
  int mRunningId = 0;
  std::thread::id mLoopThread;
  bool mQuit = false;
  int mWakeFd = -1;
  std::function<Clock::time_point()> mNow = Clock::now;
};

} // namespace varnel::host
