#include "host/commands/Commands.h"
#include "host/DescriptorBuffer.h"

#include <csignal>
#include <iostream>

#include <unistd.h>

int main(int argc, char** argv)
{
  // A closed pipe on standard output is a write error the commands report, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  varnel::host::DescriptorBuffer stdoutBuffer(STDOUT_FILENO);
  std::ostream out(&stdoutBuffer);
  return varnel::host::RunHost(std::vector<std::string>(argv + 1, argv + argc), out, std::cerr);
}
