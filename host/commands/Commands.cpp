#include "host/commands/Commands.h"

#include "host/commands/ArgList.h"
#include "host/HostError.h"

#include "host/commands/EditorCommand.h"
#include "host/commands/SnapshotCommand.h"

#include <array>
#include <exception>

namespace varnel::host {
namespace {

int EditorEntry(const std::vector<std::string>& args, CommandStreams&)
{
  ArgList list(args);
  return RunEditorCommand(list);
}
int SnapshotEntry(const std::vector<std::string>& args, CommandStreams&)
{
  ArgList list(args);
  return RunSnapshotCommand(list);
}

constexpr HostCommand kCommands[] = {
  { "describe", "describe [BUNDLE] [--json]", RunDescribeCommand },
  { "render",
    "render IN OUT [--set NAME=VALUE]... [--sidechain FILE] [--ext-sidechain] [--block N] [--automation FILE] "
    "[--master-bypass] [--state-in FILE] [--state-out FILE] [--raw] [--float] [--quiet] [--bundle BUNDLE]",
    RunRenderCommand },
  { "state", "state show FILE", RunStateCommand },
  { "editor", kEditorUsage, EditorEntry },
  { "snapshot", kSnapshotUsage, SnapshotEntry },
};

void PrintUsage(std::ostream& stream)
{
  stream << "usage:\n";
  for (const auto& c : kCommands)
    stream << "  varnel-host " << c.usage << "\n";
}

} // namespace

std::span<const HostCommand> HostCommands()
{
  return kCommands;
}

int RunHost(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err)
{
  if (argv.empty())
  {
    PrintUsage(err);
    return kExitUsage;
  }
  if (argv[0] == "--help" || argv[0] == "-h" || argv[0] == "help")
  {
    PrintUsage(out);
    return 0;
  }
  CommandStreams io { out, err };
  for (const auto& c : kCommands)
  {
    if (argv[0] != c.name)
      continue;
    try
    {
      return c.run(std::vector<std::string>(argv.begin() + 1, argv.end()), io);
    }
    catch (const UsageError& e)
    {
      err << "varnel-host " << c.name << ": " << e.what() << " (see varnel-host --help)\n";
      return kExitUsage;
    }
    catch (const HostError& e)
    {
      err << "varnel-host " << c.name << ": " << e.what() << "\n";
      return kExitFailure;
    }
    catch (const std::bad_alloc&)
    {
      err << "varnel-host " << c.name << ": out of memory\n";
      return kExitFailure;
    }
    catch (const std::exception& e)
    {
      err << "varnel-host " << c.name << ": " << e.what() << "\n";
      return kExitFailure;
    }
  }
  err << "varnel-host: unknown command \"" << argv[0] << "\"\n";
  PrintUsage(err);
  return kExitUsage;
}

} // namespace varnel::host
