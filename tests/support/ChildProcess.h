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

// keepFd stays open in the child (e.g. Xvfb's -displayfd pipe); quiet also drops its stderr.
inline pid_t SpawnChild(const std::vector<std::string>& args, int keepFd = -1, bool quiet = false)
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
    dup2(null, STDOUT_FILENO);
    if (quiet)
      dup2(null, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (int fd = 3; fd < 1024; ++fd)
      if (fd != keepFd)
        close(fd);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

} // namespace testsupport
