/*
 * Registers a repeating callback with the host's run loop and removes it on Stop or destruction;
 * an id of 0 marks a timer that is not running.
 */
#include "platform/iplug/IPlugTimer.h"

#include "platform/aax/IRunLoop.h"

namespace iplug {

Timer::Timer(ITimerFunction func, int intervalMs) : mFunction(std::move(func)), mIntervalMs(intervalMs)
{
  mLoop = GetHostRunLoop();
  if (mLoop)
    mId = mLoop->AddTimer(std::chrono::milliseconds(intervalMs), &Timer::Fire, this);
}

Timer::~Timer() { Stop(); }

void Timer::Stop()
{
  if (mLoop && mId != 0)
    mLoop->RemoveTimer(mId);
  // Cleared so that a second Stop, such as the destructor's, removes nothing.
  mId = 0;
}

void Timer::Fire(void* context)
{
  auto* timer = static_cast<Timer*>(context);
  if (timer->mFunction)
    timer->mFunction(*timer);
}

} // namespace iplug
