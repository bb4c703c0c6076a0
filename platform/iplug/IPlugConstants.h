#pragma once
// Small enumerations and constants shared by the framework classes.

namespace iplug {

inline constexpr int kNoParameter = -1;

// Where a parameter change came from.
enum EParamSource
{
  kReset = 0,
  kHost = 1,
  kPresetRecall = 2,
  kUI = 3,
  kDelegate = 4,
  kRecompile = 5,
  kUnknown = 6
};

// Direction of an audio bus or channel.
enum ERoute
{
  kInput = 0,
  kOutput = 1
};

// Four-character code in an int, first character in the most significant byte.
constexpr int MakeFourCC(char a, char b, char c, char d)
{
  return static_cast<int>((static_cast<unsigned>(static_cast<unsigned char>(a)) << 24) |
                          (static_cast<unsigned>(static_cast<unsigned char>(b)) << 16) |
                          (static_cast<unsigned>(static_cast<unsigned char>(c)) << 8) |
                          static_cast<unsigned>(static_cast<unsigned char>(d)));
}

} // namespace iplug
