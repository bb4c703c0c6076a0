#pragma once
// The plug-in's saved state as the host reads it from a chunk file: editor width, height
// (int32) and scale (float32), then nine float64 parameter values, 84 bytes little-endian.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace varnel::host {

inline constexpr size_t kStateChunkSize = 84;
inline constexpr size_t kStateEditorScaleOffset = 8;
inline constexpr size_t kStateValuesOffset = 12;
inline constexpr int kStateNumValues = 9;

struct StateValueInfo
{
  std::string_view name;
  std::string_view unit; // empty when the value has none
};

// Names as the host shows them; the two internal values have no host name of their own.
inline constexpr std::array<StateValueInfo, kStateNumValues> kStateValues { {
  { "Threshold", "" },
  { "Compression", "" },
  { "Output Gain", "dB" },
  { "HPF", "Hz" },
  { "Mix", "%" },
  { "meter", "" },
  { "external side chain", "" },
  { "Bypass", "" },
  { "Oversampling", "" },
} };

// Parameter indices of the two internal values.
inline constexpr int kStateMeterIndex = 5;
inline constexpr int kStateExtSidechainIndex = 6;

inline constexpr size_t StateValueOffset(int index) { return kStateValuesOffset + 8 * static_cast<size_t>(index); }

struct DecodedState
{
  int32_t editorWidth = 0;
  int32_t editorHeight = 0;
  float editorScale = 0.0f;
  std::array<double, kStateNumValues> values {};
};

// What is wrong with a chunk of `size` bytes.
std::string WrongStateSize(size_t size);
// Throws HostError, naming `source`, unless the chunk has exactly the expected size.
DecodedState DecodeStateChunk(const std::string& bytes, const std::string& source);
// Overwrite one value, or the editor scale, in place; the chunk must have the expected size.
void PatchStateValue(std::string& bytes, int index, double value);
void PatchEditorScale(std::string& bytes, float scale);
// The lines `state show` prints.
std::string DescribeState(const DecodedState& state);

} // namespace varnel::host
