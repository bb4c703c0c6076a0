/*
 * Builds text through two helpers, one copying with a bound and one formatting. The Set methods
 * replace the stored text with the result and the Append methods add it.
 */
#include "platform/wdl/wdlstring.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

std::string Bounded(const char* text, int maxlen)
{
  if (!text)
    return {};
  const size_t len = std::strlen(text);
  return std::string(text, maxlen > 0 ? std::min(len, static_cast<size_t>(maxlen)) : len);
}

std::string Format(int maxlen, const char* format, va_list args)
{
  if (!format || maxlen <= 0)
    return {};
  // One byte more for the terminator: maxlen 4 keeps "1234" of "12345".
  std::vector<char> buffer(static_cast<size_t>(maxlen) + 1);
  const int n = std::vsnprintf(buffer.data(), buffer.size(), format, args);
  return n < 0 ? std::string{} : std::string(buffer.data());
}

} // namespace

// The copy is complete before the old text goes, so text may point into this string.
void WDL_String::Set(const char* text, int maxlen) { mText = Bounded(text, maxlen); }

void WDL_String::Append(const char* text, int maxlen) { mText += Bounded(text, maxlen); }

void WDL_String::SetFormatted(int maxlen, const char* format, ...)
{
  va_list args;
  va_start(args, format);
  mText = Format(maxlen, format, args);
  va_end(args);
}

void WDL_String::AppendFormatted(int maxlen, const char* format, ...)
{
  va_list args;
  va_start(args, format);
  mText += Format(maxlen, format, args);
  va_end(args);
}
