#pragma once
// The effect's saved state as the tests build and read it: the parameters' default values, and
// the 84 bytes of editor width, height and scale followed by the nine values.

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "config/EParams.h"

namespace testsupport {

using ParamValues = std::array<double, kNumParams>;

// In index order: Threshold, Compression, Output Gain, HPF, Mix, meter, side chain, Bypass,
// Oversampling.
inline constexpr ParamValues kDefaultValues{3.0, 2.0, 0.0, 20.0, 100.0, 0.0, 0.0, 1.0, 0.0};

inline constexpr size_t kStateSize = 84;

struct EditorFields
{
  int32_t width = 0;
  int32_t height = 0;
  float scale = 0.f;

  bool operator==(const EditorFields&) const = default;
};

inline std::vector<unsigned char> StateBytes(const EditorFields& editor, const ParamValues& values = kDefaultValues)
{
  std::vector<unsigned char> out(kStateSize);
  std::memcpy(out.data(), &editor.width, 4);
  std::memcpy(out.data() + 4, &editor.height, 4);
  std::memcpy(out.data() + 8, &editor.scale, 4);
  std::memcpy(out.data() + 12, values.data(), sizeof values);
  return out;
}

// The editor's part: the first 12 bytes of a state.
inline EditorFields EditorFieldsOf(const unsigned char* state)
{
  EditorFields fields;
  std::memcpy(&fields.width, state, 4);
  std::memcpy(&fields.height, state + 4, 4);
  std::memcpy(&fields.scale, state + 8, 4);
  return fields;
}

} // namespace testsupport
