#pragma once
// A repeating timer on the host's main run loop. Without a run loop it never fires.

#include <functional>

namespace iplug {

class IRunLoop;

class Timer
{
public:
  using ITimerFunction = std::function<void(Timer& timer)>;

  Timer(ITimerFunction func, int intervalMs);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void Stop();
  bool IsRunning() const { return mId != 0; }
  int GetInterval() const { return mIntervalMs; }

private:
  static void Fire(void* context);

  ITimerFunction mFunction;
  int mIntervalMs;
  IRunLoop* mLoop = nullptr; // the loop it was added to, so it is removed from the same one
  int mId = 0;
};

} // namespace iplug
