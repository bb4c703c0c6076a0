#pragma once
// `varnel-host editor`: the plug-in's editor in a window of the host, optionally with a file
// playing through the instance so the meter moves; the state can be loaded and saved.

#include "host/commands/ArgList.h"

namespace varnel::host {

inline constexpr const char* kEditorUsage =
  "editor [--play FILE] [--state-in FILE] [--state-out FILE] [--bundle BUNDLE]";

int RunEditorCommand(ArgList& args);

} // namespace varnel::host
