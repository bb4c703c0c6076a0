/*
 * Appends JSON to one string as the calls arrive. mFirst holds a flag for each open container, and
 * its depth sets the indentation. Key runs before each value or opening bracket and writes the
 * separator, so the value calls need no knowledge of their position. The caller must pair each
 * Begin with its End; nothing checks this.
 */
#include "host/instance/JsonWriter.h"

#include <cstdio>

namespace varnel::host {

std::string JsonWriter::Quote(std::string_view text)
{
  std::string out = "\"";
  for (const char ch : text)
  {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control characters
    // below. Unsigned, they are copied as they are, which keeps UTF-8 text whole.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\')
      out += std::string("\\") + ch;
    else if (c == '\n')
      out += "\\n";
    else if (c < 0x20)
    {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", c);
      out += esc;
    }
    else
      out += ch;
  }
  return out + "\"";
}

void JsonWriter::Key(std::string_view key)
{
  // The outermost value has no container around it, so it gets no separator or line break.
  if (!mFirst.empty())
  {
    mText += mFirst.back() ? "\n" : ",\n";
    mFirst.back() = false;
    // Two spaces per open container: inside an array within an object, four.
    mText += std::string(2 * mFirst.size(), ' ');
  }
  if (!key.empty())
    mText += Quote(key) + ": ";
}

JsonWriter& JsonWriter::BeginObject(std::string_view key)
{
  Key(key);
  mText += "{";
  mFirst.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::EndObject()
{
  // Read before the pop discards it. An empty container closes on its own line as {}, others on a
  // new line at the parent's indentation.
  const bool empty = mFirst.back();
  mFirst.pop_back();
  if (!empty)
    mText += "\n" + std::string(2 * mFirst.size(), ' ');
  mText += "}";
  return *this;
}

JsonWriter& JsonWriter::BeginArray(std::string_view key)
{
  Key(key);
  mText += "[";
  mFirst.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::EndArray()
{
  const bool empty = mFirst.back();
  mFirst.pop_back();
  if (!empty)
    mText += "\n" + std::string(2 * mFirst.size(), ' ');
  mText += "]";
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view key, std::string_view value)
{
  Key(key);
  mText += Quote(value);
  return *this;
}

JsonWriter& JsonWriter::Integer(std::string_view key, int64_t value)
{
  Key(key);
  mText += std::to_string(value);
  return *this;
}

JsonWriter& JsonWriter::Bool(std::string_view key, bool value)
{
  Key(key);
  mText += value ? "true" : "false";
  return *this;
}

} // namespace varnel::host
