#pragma once
// Walks a command's arguments in order: options with their values and the positional words.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::host {

class ArgList
{
public:
  explicit ArgList(std::vector<std::string> args) : mArgs(std::move(args)) {}

  bool Done() const { return mPos >= mArgs.size(); }
  const std::string& Peek() const { return mArgs[mPos]; }
  std::string Next() { return mArgs[mPos++]; }

  // The value that must follow option `option`; a missing one is a usage error.
  std::string ValueOf(std::string_view option);

  static bool IsOption(std::string_view word) { return word.size() > 1 && word[0] == '-'; }

  // The value of an option that may appear once, into `slot`; a second one is a usage error.
  void ValueOnce(std::optional<std::string>& slot, std::string_view option);
  // A word no option claimed: after "--" every remaining word is positional; any other
  // option is a usage error.
  void TakePositional(const std::string& word, std::vector<std::string>& positional);

private:
  std::vector<std::string> mArgs;
  size_t mPos = 0;
};

// Parses a whole decimal integer within [min, max]; `what` names it in the error.
int ParseInt(std::string_view text, int min, int max, std::string_view what);
// Parses a finite decimal number; the whole text must be the number.
bool ParseNumber(std::string_view text, double& value);

} // namespace varnel::host
