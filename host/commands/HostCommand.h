#pragma once
// The one shape of a host subcommand: it declares its options on its CLI11 subcommand, then
// runs with the parsed values. A command file defines its class and a CommandDescriptor; the
// registry lists the descriptors.

#include <memory>
#include <ostream>

namespace CLI {
class App;
}

namespace varnel::host {

struct CommandStreams
{
  std::ostream& out;
  std::ostream& err;
};

class HostCommand
{
public:
  virtual ~HostCommand() = default;
  // Binds options and positional words to the command's fields.
  virtual void Define(CLI::App& command) = 0;
  // Returns the exit code or throws HostError (UsageError for a command line it cannot use).
  virtual int Run(CommandStreams& io) = 0;
};

struct CommandDescriptor
{
  const char* name;
  const char* summary; // one line for the help text
  std::unique_ptr<HostCommand> (*make)();
};

// The `make` of a descriptor: `&MakeCommand<RenderCommand>`.
template <class Command>
std::unique_ptr<HostCommand> MakeCommand()
{
  return std::make_unique<Command>();
}

} // namespace varnel::host
