#pragma once
// Text from the user (a file's contents, an argument) shown inside a one-line message:
// control bytes and backslashes are escaped, so the message stays one line and shows what
// the bytes were.

#include <string>
#include <string_view>

namespace varnel::host {

// "\n" -> "\\n", a byte below 0x20 or 0x7F -> "\\xHH", '\\' -> "\\\\"; other bytes stay.
std::string Escaped(std::string_view text);
// The escaped text in double quotes.
std::string Quoted(std::string_view text);

} // namespace varnel::host
