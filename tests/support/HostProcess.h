#pragma once
// Runs varnel-host as a process of its own, for what an in-process call cannot show: standard
// output on a given descriptor (a full device, a pipe nobody reads), exit by a signal, peak
// memory, another user's permissions.

#include "tests/support/ChildProcess.h"
#include "tests/support/HostProgram.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct HostProcessOptions
{
  int stdoutFd = -1;      // standard output goes here; /dev/null when negative
  uid_t uid = 0;          // run as this user when non-zero
  int signal = 0;         // sent this long after the start, when non-zero
  int signalAfterMs = 0;
};

struct HostRun
{
  int code = -1;      // exit code, or -1 when a signal ended it
  int signal = 0;     // the signal that ended it, or 0
  std::string err;    // everything it wrote to standard error
  long peakRssKb = 0; // getrusage's maximum resident set size
};

inline HostRun RunHostProcess(const std::vector<std::string>& args, const HostProcessOptions& options = {})
{
  const std::vector<std::string> words = HostProgram(args);
  int errPipe[2];
  if (pipe(errPipe) != 0)
    return {};
  const pid_t pid = SpawnChild(words, ChildSetup{ -1, options.stdoutFd, errPipe[1], options.uid });
  close(errPipe[1]);
  HostRun run;
  if (pid < 0)
  {
    close(errPipe[0]);
    return run;
  }
  std::thread killer;
  if (options.signal)
    killer = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(options.signalAfterMs));
      kill(pid, options.signal);
    });
  char buffer[4096];
  for (ssize_t n; (n = read(errPipe[0], buffer, sizeof buffer)) != 0;)
    if (n > 0)
      run.err.append(buffer, static_cast<size_t>(n));
    else if (errno != EINTR)
      break;
  close(errPipe[0]);
  int status = 0;
  struct rusage usage {};
  const pid_t waited = wait4(pid, &status, 0, &usage);
  if (killer.joinable())
    killer.join();
  if (waited != pid)
    return run;
  if (WIFEXITED(status))
    run.code = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    run.signal = WTERMSIG(status);
  run.peakRssKb = usage.ru_maxrss;
  return run;
}

// Whether the host runs under an emulator here (a cross build): its memory is the emulator's.
inline bool HostRunsUnderEmulator()
{
  return HostProgram({}).size() > 1;
}

} // namespace testsupport
