#include "host/commands/ArgList.h"
#include "host/commands/Commands.h"
#include "host/HostError.h"
#include "host/files/StateChunkFile.h"
#include "host/files/StateChunkLayout.h"

namespace varnel::host {

int RunStateCommand(const std::vector<std::string>& args, CommandStreams& io)
{
  if (args.empty() || args[0] != "show")
    throw UsageError(args.empty() ? "missing subcommand" : "unknown subcommand \"" + args[0] + "\"");
  if (args.size() != 2)
    throw UsageError(args.size() < 2 ? "missing FILE" : "more than one FILE given");
  const std::string bytes = ReadStateFile(args[1]);
  io.out << DescribeState(DecodeStateChunk(bytes, args[1]));
  return 0;
}

} // namespace varnel::host
