#include "host/commands/Commands.h"

#include <csignal>
#include <iostream>

int main(int argc, char** argv)
{
  // A closed pipe on standard output is a write error the commands report, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  return varnel::host::RunHost(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
