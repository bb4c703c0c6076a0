/*
 * Rewrites text byte by byte so that it fits on one line. Because backslashes are doubled, a real
 * newline and a typed backslash followed by n stay distinguishable.
 */
#include "host/EscapedText.h"

#include <cstdio>

namespace varnel::host {

std::string Escaped(std::string_view text)
{
  std::string out;
  out.reserve(text.size());
  for (const char ch : text)
  {
    // With a signed char, bytes from 0x80 up would be negative and wrongly count as below 0x20.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else if (c < 0x20 || c == 0x7F)
    {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
    else
      out += ch;
  }
  return out;
}

std::string Quoted(std::string_view text)
{
  return "\"" + Escaped(text) + "\"";
}

} // namespace varnel::host
