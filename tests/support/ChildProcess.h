#pragma once
// Starting helper programs (Xvfb, xdotool, the host) from tests. The child dies with the test
// process and shares none of its output: a server left behind would hold the test runner's
// pipe open and hang it.

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

namespace testsupport {

struct ChildSetup
{
  int keepFd = -1;   // stays open in the child (e.g. Xvfb's -displayfd pipe)
  int stdoutFd = -1; // standard output; /dev/null when negative
  int stderrFd = -2; // standard error; /dev/null when -1, the test's own when -2
  uid_t uid = 0;     // run as this user when non-zero
};

inline pid_t SpawnChild(const std::vector<std::string>& args, const ChildSetup& setup)
{
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0)
  {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
      _exit(127);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(setup.stdoutFd >= 0 ? setup.stdoutFd : null, STDOUT_FILENO);
    if (setup.stderrFd != -2)
      dup2(setup.stderrFd >= 0 ? setup.stderrFd : null, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (int fd = 3; fd < 1024; ++fd)
      if (fd != setup.keepFd)
        close(fd);
    if (setup.uid != 0 && (setgid(setup.uid) != 0 || setuid(setup.uid) != 0))
      _exit(126);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// quiet also drops the child's standard error.
inline pid_t SpawnChild(const std::vector<std::string>& args, int keepFd = -1, bool quiet = false)
{
  return SpawnChild(args, ChildSetup{ keepFd, -1, quiet ? -1 : -2, 0 });
}

} // namespace testsupport
