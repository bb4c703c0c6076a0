#include "host/commands/Commands.h"

#include <iostream>

int main(int argc, char** argv)
{
  return varnel::host::RunHost(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
