#pragma once
// Runs varnel-host as a separate process with its standard output on a given descriptor
// (a full device, a pipe nobody reads) and its standard error captured, as a shell would.

#include "tests/support/HostProgram.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

namespace testsupport {

struct HostRun
{
  int code = -1;   // exit code, or -1 when a signal ended it
  int signal = 0;  // the signal that ended it, or 0
  std::string err; // everything it wrote to standard error
};

// stdoutFd < 0 sends standard output to /dev/null.
inline HostRun RunHostProcess(const std::vector<std::string>& args, int stdoutFd = -1)
{
  const std::vector<std::string> words = HostProgram(args);
  int errPipe[2];
  if (pipe(errPipe) != 0)
    return {};
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0)
  {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
      _exit(127);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(stdoutFd >= 0 ? stdoutFd : null, STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    for (int fd = 3; fd < 1024; ++fd)
      close(fd);
    std::vector<char*> argv;
    for (const std::string& w : words)
      argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(errPipe[1]);
  HostRun run;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = read(errPipe[0], buffer, sizeof buffer)) > 0)
    run.err.append(buffer, static_cast<size_t>(n));
  close(errPipe[0]);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid)
    return run;
  if (WIFEXITED(status))
    run.code = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    run.signal = WTERMSIG(status);
  return run;
}

} // namespace testsupport
