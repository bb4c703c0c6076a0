/*
 * Takes option values and positional words off an argument list and turns number text into values.
 * ValueOnce goes through ValueOf, which moves the list's position forward. Both parsers want the
 * number to reach the end of the text, but ParseNumber returns false on failure while ParseInt
 * throws.
 */
#include "host/commands/ArgList.h"

#include "host/HostError.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace varnel::host {

std::string ArgList::ValueOf(std::string_view option)
{
  // A following long option means the value was left out.
  if (Done() || Peek().starts_with("--"))
    throw UsageError("option " + std::string(option) + " needs a value");
  // Only a double dash is refused above, so a negative number such as -6 passes as a value.
  return Next();
}

void ArgList::ValueOnce(std::optional<std::string>& slot, std::string_view option)
{
  std::string value = ValueOf(option); // a missing value is reported first
  if (slot)
    throw UsageError(std::string(option) + " given twice");
  slot = std::move(value);
}

void ArgList::TakePositional(const std::string& word, std::vector<std::string>& positional)
{
  if (word == "--")
  {
    while (!Done())
      positional.push_back(Next());
  }
  else if (IsOption(word))
    throw UsageError("unknown option " + word);
  else
    positional.push_back(word);
}

bool ParseNumber(std::string_view text, double& value)
{
  const std::string s(text);
  // strtod would skip leading blanks; trailing ones are caught by the end check below.
  if (s.empty() || std::isspace(static_cast<unsigned char>(s.front())))
    return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(s.c_str(), &end);
  // ERANGE stops 1e999; isfinite stops inf and nan, which strtod accepts. value is left unchanged
  // on failure.
  if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(v))
    return false;
  value = v;
  return true;
}

int ParseInt(std::string_view text, int min, int max, std::string_view what)
{
  const std::string s(text);
  char* end = nullptr;
  errno = 0;
  const long v = s.empty() ? 0 : std::strtol(s.c_str(), &end, 10);
  if (s.empty() || end != s.c_str() + s.size() || errno == ERANGE || v < min || v > max)
    throw UsageError(std::string(what) + " must be a whole number from " + std::to_string(min) +
                     " to " + std::to_string(max) + ", not \"" + s + "\"");
  return static_cast<int>(v);
}

} // namespace varnel::host
