#pragma once
// Every subcommand of varnel-host, in the order the help text lists them.

#include "host/commands/HostCommand.h"

#include <span>

namespace varnel::host {

extern const CommandDescriptor kDescribeCommand;
extern const CommandDescriptor kRenderCommand;
extern const CommandDescriptor kStateCommand;
extern const CommandDescriptor kEditorCommand;
extern const CommandDescriptor kSnapshotCommand;

std::span<const CommandDescriptor* const> HostCommands();

} // namespace varnel::host
