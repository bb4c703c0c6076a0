#pragma once
// Numbers the user types: on the command line and in the automation file.

#include <string>
#include <string_view>

namespace varnel::host {

// Parses a whole decimal integer within [min, max]; throws UsageError naming `what`.
int ParseInt(std::string_view text, int min, int max, std::string_view what);
// Parses a finite decimal number; the whole text must be the number.
bool ParseNumber(std::string_view text, double& value);
// The shortest text that reads back as exactly `value`.
std::string ShortestText(double value);

} // namespace varnel::host
