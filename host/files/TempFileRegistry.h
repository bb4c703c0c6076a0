#pragma once
// The names of temporary files that exist while the host runs, kept where a signal handler can
// reach them: SIGINT, SIGTERM, SIGHUP and SIGQUIT remove them and end the process with 128 + the
// signal, except while a commit renames them, which finishes first.

#include <string>

namespace varnel::host {

class TempFileRegistry
{
public:
  static constexpr int kSlots = 8;
  static constexpr int kMaxPath = 4096;

  // Returns the slot that now holds `path` (removed on a signal from now on); throws HostError
  // when every slot is taken or the name is too long.
  static int Add(const std::string& path);
  static void Remove(int slot);

  // While a commit runs, a signal waits for it to end.
  static void BeginCommit();
  static void EndCommit();
};

// Installs the handlers for the life of a command that writes files (and ignores SIGPIPE, so a
// closed FIFO is a write error); restores the previous ones after.
class SignalCleanup
{
public:
  SignalCleanup();
  ~SignalCleanup();
  SignalCleanup(const SignalCleanup&) = delete;
  SignalCleanup& operator=(const SignalCleanup&) = delete;
};

} // namespace varnel::host
