#pragma once
// The host's conventions on top of CLI11: an option's value never looks like another long
// option, a value option given once is refused the second time, and the words no option
// claimed, like CLI11's own parse errors, become the host's one-line usage errors.

#include <functional>
#include <optional>
#include <string>

namespace CLI {
class App;
class Option;
class ParseError;
} // namespace CLI

namespace varnel::host {

// An option with one value per use; `take` receives each value in command-line order.
CLI::Option* AddValueOption(CLI::App& command, const std::string& name, const std::string& help,
                            std::function<void(const std::string&)> take);
// An option that may be given once, into `slot`.
CLI::Option* AddOnceOption(CLI::App& command, const std::string& name, std::optional<std::string>& slot,
                           const std::string& help);

// Throws UsageError for the first word that no option or positional took.
void RejectLeftoverWords(const CLI::App& command);

// The host's wording of a CLI11 parse error.
std::string UsageMessage(const CLI::ParseError& error);

} // namespace varnel::host
