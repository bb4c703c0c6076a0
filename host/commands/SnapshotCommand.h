#pragma once
// `varnel-host snapshot`: the plug-in's editor drawn offscreen after the given settings,
// written as a PNG.

#include "host/commands/ArgList.h"

namespace varnel::host {

inline constexpr const char* kSnapshotUsage =
  "snapshot OUT.png [--scale S] [--set NAME=VALUE]... [--ext-sidechain] [--state-in FILE] [--bundle BUNDLE]";

int RunSnapshotCommand(ArgList& args);

} // namespace varnel::host
