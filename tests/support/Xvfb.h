#pragma once
// A private X server for a test. It is stopped when the object goes, so a fixture that holds
// one closes its own X connections (in TearDown) before the server ends.

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/support/ChildProcess.h"

namespace testsupport {

class Xvfb
{
public:
  Xvfb() = default;
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  ~Xvfb()
  {
    if (mPid > 0)
    {
      kill(mPid, SIGTERM);
      waitpid(mPid, nullptr, 0);
    }
  }

  // Starts a server with one screen of `geometry` (e.g. "1600x900x24") and points DISPLAY at
  // it; false when none could be started, so the caller can skip.
  bool Start(const std::string& geometry)
  {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
    {
      ADD_FAILURE() << "pipe for Xvfb -displayfd failed";
      return false;
    }
    mPid = SpawnChild({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", geometry, "-nolisten", "tcp"},
                      pipeFds[1], true);
    close(pipeFds[1]);
    // Xvfb writes its display number and a newline once it accepts connections.
    std::string number;
    pollfd p{pipeFds[0], POLLIN, 0};
    char c;
    while (mPid > 0 && poll(&p, 1, 10000) > 0 && read(pipeFds[0], &c, 1) == 1 && c != '\n')
      number += c;
    close(pipeFds[0]);
    if (number.empty())
      return false;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
  }

private:
  pid_t mPid = -1;
};

} // namespace testsupport
