#pragma once
// The host's main run loop. A plug-in on Linux owns no main loop and no thread of its own:
// its timers and the editor's display-connection watch are served by the host's loop.

#include <chrono>

namespace iplug {

class IRunLoop
{
public:
  using Callback = void (*)(void* context);
  // Finer than whole milliseconds, so that a 60 Hz redraw can ask for 1/60 s.
  using Interval = std::chrono::duration<double, std::milli>;

  virtual ~IRunLoop() = default;

  // Every call: [main] (threads as in AAX_Interfaces.h).

  // Calls cb(context) on the host's main thread at t + n * interval, t being the time of this call
  // and n = 1, 2, ...: a late call shifts no later one and missed calls are dropped, so the mean
  // interval is the one asked for. Returns an id > 0, or 0 on failure.
  virtual int AddTimer(Interval interval, Callback cb, void* context) = 0;
  virtual void RemoveTimer(int id) = 0;

  // Calls cb(context) on the main thread whenever fd is readable; returns an id > 0, or 0 on failure.
  virtual int AddFdWatch(int fd, Callback cb, void* context) = 0;
  virtual void RemoveFdWatch(int id) = 0;
};

// Installed by the AAX layer from the host's services at start-up; null when no host gave one. [main]
void SetHostRunLoop(IRunLoop* loop);
IRunLoop* GetHostRunLoop();

} // namespace iplug
