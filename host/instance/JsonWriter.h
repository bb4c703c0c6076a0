#pragma once
// A small streaming JSON writer for the host's --json output: objects, arrays, strings
// (escaped), integers and booleans, indented two spaces.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::host {

class JsonWriter
{
public:
  JsonWriter& BeginObject(std::string_view key = {});
  JsonWriter& EndObject();
  JsonWriter& BeginArray(std::string_view key = {});
  JsonWriter& EndArray();
  JsonWriter& String(std::string_view key, std::string_view value);
  JsonWriter& Integer(std::string_view key, int64_t value);
  JsonWriter& Bool(std::string_view key, bool value);
  // Array elements: the same calls with an empty key.

  std::string Text() const { return mText + "\n"; }

private:
  void Key(std::string_view key);
  static std::string Quote(std::string_view text);

  std::string mText;
  std::vector<bool> mFirst; // per open container: nothing written in it yet
};

} // namespace varnel::host
