#pragma once
// The host's command line: the subcommand and its options, parsed with CLI11, then the
// command run. Every failure is one line on the error stream and a non-zero exit code:
// 2 for a command line that cannot be understood, 1 for everything else.

#include <ostream>
#include <string>
#include <vector>

namespace varnel::host {

// argv without the program name. Never throws. A write error on `out` fails the run.
int RunHost(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err);

} // namespace varnel::host
