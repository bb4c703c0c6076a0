#pragma once
// The host's subcommands and their dispatch. Each command gets its arguments (after its
// name) and the two output streams; it returns the exit code or throws HostError, which the
// dispatcher turns into one line on the error stream and a non-zero exit code.

#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace varnel::host {

struct CommandStreams
{
  std::ostream& out;
  std::ostream& err;
};

using CommandFunction = int (*)(const std::vector<std::string>& args, CommandStreams& io);

struct HostCommand
{
  const char* name;
  const char* usage; // one line, after "varnel-host "
  CommandFunction run;
};

std::span<const HostCommand> HostCommands();

// argv without the program name. Never throws.
int RunHost(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err);

int RunDescribeCommand(const std::vector<std::string>& args, CommandStreams& io);
int RunRenderCommand(const std::vector<std::string>& args, CommandStreams& io);
int RunStateCommand(const std::vector<std::string>& args, CommandStreams& io);

} // namespace varnel::host
