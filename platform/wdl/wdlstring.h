#pragma once
// Growable text buffer used for names, labels and display texts. Get() never returns null.

#include <string>

class WDL_String
{
public:
  WDL_String() = default;
  explicit WDL_String(const char* text) { Set(text); }

  // maxlen > 0 copies at most maxlen characters.
  void Set(const char* text, int maxlen = 0);
  void Append(const char* text, int maxlen = 0);
  // maxlen bounds the formatted text, like snprintf's buffer size minus the terminator.
  void SetFormatted(int maxlen, const char* format, ...) __attribute__((format(printf, 3, 4)));
  void AppendFormatted(int maxlen, const char* format, ...) __attribute__((format(printf, 3, 4)));

  const char* Get() const { return mText.c_str(); }
  int GetLength() const { return static_cast<int>(mText.size()); }
  void Clear() { mText.clear(); }

private:
  std::string mText;
};
