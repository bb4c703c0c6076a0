// `varnel-host state show FILE`: a saved state chunk in words.

#include "host/commands/CommandRegistry.h"
#include "host/EscapedText.h"
#include "host/HostError.h"
#include "host/files/StateChunkFile.h"
#include "host/files/StateChunkLayout.h"

#include <CLI/CLI.hpp>

namespace varnel::host {
namespace {

// Both arguments stay empty when absent, and Run tells the cases apart in order: "state" lacks a
// subcommand, "state dump" names an unknown one, "state show" lacks its FILE.
class StateCommand : public HostCommand
{
public:
  void Define(CLI::App& command) override
  {
    command.add_option("ACTION", mAction, "show");
    command.add_option("FILE", mFile, "a state file that render or editor wrote with --state-out");
  }

  int Run(CommandStreams& io) override
  {
    if (mAction.empty())
      throw UsageError("missing subcommand");
    if (mAction != "show")
      throw UsageError("unknown subcommand " + Quoted(mAction));
    if (mFile.empty())
      throw UsageError("missing FILE");
    const std::string bytes = ReadStateFile(mFile);
    // The description is built in full before the stream receives it, so an exception while
    // decoding leaves no partial output.
    io.out << DescribeState(DecodeStateChunk(bytes, mFile));
    return 0;
  }

private:
  std::string mAction;
  std::string mFile;
};

} // namespace

const CommandDescriptor kStateCommand { "state", "state show FILE: prints a saved state's settings and editor size",
                                        &MakeCommand<StateCommand> };

} // namespace varnel::host
