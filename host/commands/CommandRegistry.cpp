/*
 * Lists the host's subcommands in a static table, so the returned span stays valid after the call.
 */
#include "host/commands/CommandRegistry.h"

namespace varnel::host {

std::span<const CommandDescriptor* const> HostCommands()
{
  static const CommandDescriptor* const kCommands[] = {
    &kDescribeCommand, &kRenderCommand, &kStateCommand, &kEditorCommand, &kSnapshotCommand,
  };
  return kCommands;
}

} // namespace varnel::host
