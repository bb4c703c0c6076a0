/*
 * Keeps a fixed table of temporary paths that a signal handler can walk and unlink without
 * allocating memory. Add claims a slot and publishes its path; Remove forgets the path but leaves
 * the file alone. A signal between BeginCommit and EndCommit is only stored, and EndCommit then
 * unlinks what is still registered and exits. SignalCleanup connects the signals to this table.
 */
#include "host/files/TempFileRegistry.h"

#include "host/HostError.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>

#include <unistd.h>

namespace varnel::host {
namespace {

constexpr std::array<int, 4> kSignals { SIGINT, SIGTERM, SIGHUP, SIGQUIT };

struct Slot
{
  // Claims the slot for one caller; the path may still be half copied at this point.
  std::atomic<bool> used { false };
  // Set once the path is complete, so the handler cannot unlink a partial name.
  std::atomic<bool> active { false };
  char path[TempFileRegistry::kMaxPath] {};
};

std::array<Slot, TempFileRegistry::kSlots> gSlots;
std::atomic<bool> gCommitting { false };
std::atomic<int> gPendingSignal { 0 };
std::array<struct sigaction, kSignals.size()> gPrevious {};
struct sigaction gPreviousPipe {};

void WriteText(const char* text)
{
  const ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
  (void)ignored;
}

// Runs inside a signal handler, hence only unlink, write and _exit, which skips static
// destructors. SIGINT (2) gives exit code 130.
[[noreturn]] void RemoveAllAndExit(int sig)
{
  for (auto& slot : gSlots)
    if (slot.active.load(std::memory_order_acquire))
      ::unlink(slot.path);
  const char* name = sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : sig == SIGHUP ? "SIGHUP" : "SIGQUIT";
  WriteText("varnel-host: stopped by ");
  WriteText(name);
  WriteText("; no file was written\n");
  ::_exit(128 + sig);
}

void OnSignal(int sig)
{
  if (gCommitting.load(std::memory_order_acquire))
  {
    gPendingSignal.store(sig, std::memory_order_release);
    return;
  }
  RemoveAllAndExit(sig);
}

} // namespace

int TempFileRegistry::Add(const std::string& path)
{
  // kMaxPath includes the closing NUL, so 4095 bytes is the longest name.
  if (path.size() >= kMaxPath)
    throw HostError(path + ": the name is too long");
  for (int i = 0; i < kSlots; ++i)
  {
    // Reset for each slot, because a failed exchange overwrites it with true.
    bool expected = false;
    if (!gSlots[i].used.compare_exchange_strong(expected, true, std::memory_order_acq_rel))
      continue;
    std::memcpy(gSlots[i].path, path.c_str(), path.size() + 1);
    gSlots[i].active.store(true, std::memory_order_release);
    return i;
  }
  throw HostError(path + ": too many temporary files at once");
}

void TempFileRegistry::Remove(int slot)
{
  // Cleared before `used`, or a new owner could overwrite the path while the handler still reads
  // it.
  gSlots[slot].active.store(false, std::memory_order_release);
  gSlots[slot].used.store(false, std::memory_order_release);
}

void TempFileRegistry::BeginCommit()
{
  gCommitting.store(true, std::memory_order_release);
}

void TempFileRegistry::EndCommit()
{
  // Cleared before the exchange: a signal landing between the two lines is then handled at once
  // instead of being stored with nobody left to act on it.
  gCommitting.store(false, std::memory_order_release);
  if (const int sig = gPendingSignal.exchange(0, std::memory_order_acq_rel))
    RemoveAllAndExit(sig);
}

SignalCleanup::SignalCleanup()
{
  struct sigaction action {};
  action.sa_handler = OnSignal;
  // After a deferred signal the handler returns, and restartable system calls resume instead of
  // failing with EINTR.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  // Blocks the other listed signals while the handler runs, so one cleanup cannot interrupt
  // another.
  for (const int sig : kSignals)
    sigaddset(&action.sa_mask, sig);
  for (size_t i = 0; i < kSignals.size(); ++i)
    ::sigaction(kSignals[i], &action, &gPrevious[i]);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, &gPreviousPipe);
}

SignalCleanup::~SignalCleanup()
{
  for (size_t i = 0; i < kSignals.size(); ++i)
    ::sigaction(kSignals[i], &gPrevious[i], nullptr);
  ::sigaction(SIGPIPE, &gPreviousPipe, nullptr);
}

} // namespace varnel::host
