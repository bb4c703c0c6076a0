/*
 * Serves timers and descriptor watches from one ppoll() call whose timeout is the nearest due
 * time. Two maps, keyed by ids from one counter, hold the registrations under mMutex; adding,
 * removing and quitting write to an eventfd, so a loop already waiting starts over with the new
 * set. RunOnce polls a snapshot with the lock released, then looks each id up again before
 * Dispatch, since callbacks and other threads may have changed the maps meanwhile. mRunningId and
 * mCallbackDone let a removal wait for a callback in progress.
 */
#include "host/instance/RunLoop.h"

#include "host/HostError.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace varnel::host {
namespace {

// Shorter intervals would only spin the loop; longer ones would overflow the grid's clock.
constexpr RunLoop::Interval kShortestInterval = std::chrono::microseconds(1);
constexpr RunLoop::Interval kLongestInterval = std::chrono::hours(24);

} // namespace

RunLoop::RunLoop() : mWakeFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
  if (mWakeFd < 0)
    throw HostError(std::string("cannot create the main loop: ") + std::strerror(errno));
}

RunLoop::~RunLoop()
{
  ::close(mWakeFd);
}

int RunLoop::AddTimer(Interval interval, Callback cb, void* context)
{
  // Also refuses NaN, which no comparison lets through.
  if (!(interval >= kShortestInterval && interval <= kLongestInterval) || !cb)
    return 0;
  std::lock_guard lock(mMutex);
  const int id = mNextId++;
  // The grid starts at registration, so the first call comes one interval later, not at once.
  Timer timer { interval, mNow(), 1, {}, cb, context };
  timer.due = GridPoint(timer, 1);
  mTimers.emplace(id, timer);
  Wake();
  return id;
}

RunLoop::Clock::time_point RunLoop::GridPoint(const Timer& timer, int64_t n)
{
  // Multiplying out from the start keeps rounding from adding up: at a third of a millisecond,
  // point 3 lies at 1,000,000 ns, where three rounded steps would give 999,999.
  return timer.added + std::chrono::round<Clock::duration>(timer.interval * static_cast<double>(n));
}

void RunLoop::SetClock(std::function<Clock::time_point()> now)
{
  // The loop calls this clock with mMutex held, so it must not call back into the loop. Timers
  // added before the switch keep the old clock's grid points.
  std::lock_guard lock(mMutex);
  mNow = now ? std::move(now) : std::function<Clock::time_point()>(Clock::now);
}

int RunLoop::AddFdWatch(int fd, Callback cb, void* context)
{
  if (fd < 0 || !cb)
    return 0;
  std::lock_guard lock(mMutex);
  const int id = mNextId++;
  mWatches.emplace(id, FdWatch { fd, cb, context });
  Wake();
  return id;
}

void RunLoop::RemoveTimer(int id) { Remove(id); }
void RunLoop::RemoveFdWatch(int id) { Remove(id); }

void RunLoop::Remove(int id)
{
  std::unique_lock lock(mMutex);
  // Both kinds share one counter, so an id is in at most one map and the other erase does nothing.
  mTimers.erase(id);
  mWatches.erase(id);
  // A callback removing itself may return at once; any other thread waits until it is over.
  mCallbackDone.wait(lock, [&] { return mRunningId != id || std::this_thread::get_id() == mLoopThread; });
  Wake();
}

size_t RunLoop::NumTimers() const
{
  std::lock_guard lock(mMutex);
  return mTimers.size();
}

void RunLoop::Wake()
{
  const uint64_t one = 1;
  // The write can be refused when the counter is full, but then the descriptor is readable anyway
  // and the loop still wakes.
  [[maybe_unused]] const auto written = ::write(mWakeFd, &one, sizeof one);
}

void RunLoop::Dispatch(std::unique_lock<std::mutex>& lock, int id, Callback cb, void* context)
{
  // cb and context are copies, since the callback may remove its own entry. The lock is released
  // because callbacks may add or remove registrations and mMutex is not recursive.
  mRunningId = id;
  lock.unlock();
  cb(context);
  lock.lock();
  mRunningId = 0;
  mCallbackDone.notify_all();
}

void RunLoop::RunOnce(int maxWaitMs)
{
  std::unique_lock lock(mMutex);
  mLoopThread = std::this_thread::get_id();

  auto now = mNow();
  Clock::duration wait = std::chrono::milliseconds(std::max(0, maxWaitMs));
  // An overdue timer gives a negative difference; clamping it to zero makes ppoll return at once.
  for (const auto& [id, timer] : mTimers)
    wait = std::min(wait, std::max(timer.due - now, Clock::duration::zero()));
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait);
  const timespec timeout { static_cast<time_t>(seconds.count()),
                           static_cast<long>(std::chrono::nanoseconds(wait - seconds).count()) };

  // The eventfd takes fds[0], so fds[i] belongs to watchIds[i - 1].
  std::vector<pollfd> fds { pollfd { mWakeFd, POLLIN, 0 } };
  std::vector<int> watchIds;
  for (const auto& [id, watch] : mWatches)
  {
    fds.push_back(pollfd { watch.fd, POLLIN, 0 });
    watchIds.push_back(id);
  }
  lock.unlock();
  const int ready = ::ppoll(fds.data(), fds.size(), &timeout, nullptr);
  lock.lock();

  if (ready > 0 && (fds[0].revents & POLLIN))
  {
    uint64_t count = 0;
    [[maybe_unused]] const auto got = ::read(mWakeFd, &count, sizeof count);
  }
  // A timeout or an interrupted ppoll skips the watches but still serves the timers below. POLLHUP
  // and POLLERR also lead to the callback, not just readable data.
  for (size_t i = 1; ready > 0 && i < fds.size(); ++i)
  {
    const int id = watchIds[i - 1];
    const auto it = mWatches.find(id);
    if (it == mWatches.end() || fds[i].revents == 0)
      continue;
    if (fds[i].revents & POLLNVAL)
    {
      mWatches.erase(it); // the fd was closed under us; watching it would spin
      continue;
    }
    Dispatch(lock, id, it->second.cb, it->second.context);
  }

  now = mNow();
  // Ids are collected first because callbacks may change the map; a timer added by one of them
  // waits for the next round.
  std::vector<int> due;
  for (const auto& [id, timer] : mTimers)
    if (timer.due <= now)
      due.push_back(id);
  for (const int id : due)
  {
    auto it = mTimers.find(id);
    if (it == mTimers.end())
      continue;
    Timer& timer = it->second;
    int64_t next = timer.next + 1;
    // With a 10 ms interval and point 1 served at 35 ms, point 2 has passed too: floor(35 / 10) +
    // 1 = 4, so the next call is due at 40 ms.
    if (GridPoint(timer, next) <= now)
    {
      // A late loop drops the calls it missed instead of bursting, and stays on the grid.
      next = static_cast<int64_t>(std::floor((now - timer.added) / timer.interval)) + 1;
      while (GridPoint(timer, next) <= now)
        ++next;
    }
    // Stored before Dispatch, as the callback may remove the timer and leave this reference
    // dangling.
    timer.next = next;
    timer.due = GridPoint(timer, next);
    Dispatch(lock, id, timer.cb, timer.context);
  }
}

void RunLoop::RunUntil(const std::function<bool()>& done, int checkMs)
{
  while (!done())
    RunOnce(checkMs);
}

void RunLoop::Run()
{
  for (;;)
  {
    {
      // The flag is cleared on the way out, so Run can be started again. A Quit that comes before
      // Run makes it return without serving anything.
      std::lock_guard lock(mMutex);
      if (mQuit)
      {
        mQuit = false;
        return;
      }
    }
    RunOnce(1000);
  }
}

void RunLoop::Quit()
{
  std::lock_guard lock(mMutex);
  mQuit = true;
  Wake();
}

} // namespace varnel::host
