/*
 * Converts between numbers and text, accepting a text only if all of it is consumed. ParseNumber
 * reports failure by its result and leaves the value untouched, while ParseInt throws a UsageError
 * that quotes the text.
 */
#include "host/NumberText.h"

#include "host/EscapedText.h"
#include "host/HostError.h"

#include <cctype>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace varnel::host {

bool ParseNumber(std::string_view text, double& value)
{
  const std::string s(text);
  // strtod would skip leading white space by itself, so it is refused here.
  if (s.empty() || std::isspace(static_cast<unsigned char>(s.front())))
    return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(v))
    return false;
  value = v;
  return true;
}

// Gives the fewest digits that read back as the same double: 0.1 becomes 0.1.
std::string ShortestText(double value)
{
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

int ParseInt(std::string_view text, int min, int max, std::string_view what)
{
  const std::string s(text);
  char* end = nullptr;
  errno = 0;
  const long v = s.empty() ? 0 : std::strtol(s.c_str(), &end, 10);
  if (s.empty() || end != s.c_str() + s.size() || errno == ERANGE || v < min || v > max)
    throw UsageError(std::string(what) + " must be a whole number from " + std::to_string(min) + " to " +
                     std::to_string(max) + ", not " + Quoted(s));
  return static_cast<int>(v);
}

} // namespace varnel::host
