#include "host/instance/RunLoop.h"

#include "host/HostError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace varnel::host {

RunLoop::RunLoop() : mWakeFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
  if (mWakeFd < 0)
    throw HostError(std::string("cannot create the main loop: ") + std::strerror(errno));
}

RunLoop::~RunLoop()
{
  ::close(mWakeFd);
}

int RunLoop::AddTimer(int intervalMs, Callback cb, void* context)
{
  if (intervalMs <= 0 || !cb)
    return 0;
  std::lock_guard lock(mMutex);
  const int id = mNextId++;
  const auto interval = std::chrono::milliseconds(intervalMs);
  mTimers.emplace(id, Timer { interval, Clock::now() + interval, cb, context });
  Wake();
  return id;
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
  [[maybe_unused]] const auto written = ::write(mWakeFd, &one, sizeof one);
}

void RunLoop::Dispatch(std::unique_lock<std::mutex>& lock, int id, Callback cb, void* context)
{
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

  auto now = Clock::now();
  auto wait = std::chrono::milliseconds(std::max(0, maxWaitMs));
  for (const auto& [id, timer] : mTimers)
    wait = std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(std::max(timer.due - now, Clock::duration::zero())));

  std::vector<pollfd> fds { pollfd { mWakeFd, POLLIN, 0 } };
  std::vector<int> watchIds;
  for (const auto& [id, watch] : mWatches)
  {
    fds.push_back(pollfd { watch.fd, POLLIN, 0 });
    watchIds.push_back(id);
  }
  lock.unlock();
  const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(wait.count()));
  lock.lock();

  if (ready > 0 && (fds[0].revents & POLLIN))
  {
    uint64_t count = 0;
    [[maybe_unused]] const auto got = ::read(mWakeFd, &count, sizeof count);
  }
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

  now = Clock::now();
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
    timer.due += timer.interval;
    if (timer.due <= now)
      timer.due = now + timer.interval; // a late loop skips missed ticks instead of bursting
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
