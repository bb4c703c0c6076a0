#include "host/files/StateChunkLayout.h"

#include "host/HostError.h"

#include <bit>
#include <charconv>
#include <cstring>

namespace varnel::host {
namespace {

static_assert(std::endian::native == std::endian::little, "the chunk is the raw little-endian form");

template <typename T>
T ReadRaw(const std::string& bytes, size_t offset)
{
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

template <typename T>
std::string Shortest(T v)
{
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, v);
  return std::string(text, result.ptr);
}

std::string Meaning(int index, double v)
{
  switch (index)
  {
  case 6: return v == 1.0 ? " (external)" : " (internal)";
  case 7: return v == 1.0 ? " (processing)" : v == 0.0 ? " (passing audio through)" : "";
  case 8: return v == 1.0 ? " (on)" : v == 0.0 ? " (off)" : "";
  default: return "";
  }
}

} // namespace

std::string WrongStateSize(size_t size)
{
  return "not a Varnel state chunk (" + std::to_string(size) + " bytes, expected " + std::to_string(kStateChunkSize) +
         ")";
}

DecodedState DecodeStateChunk(const std::string& bytes, const std::string& source)
{
  if (bytes.size() != kStateChunkSize)
    throw HostError(source + ": " + WrongStateSize(bytes.size()));
  DecodedState state;
  state.editorWidth = ReadRaw<int32_t>(bytes, 0);
  state.editorHeight = ReadRaw<int32_t>(bytes, 4);
  state.editorScale = ReadRaw<float>(bytes, kStateEditorScaleOffset);
  for (int i = 0; i < kStateNumValues; ++i)
    state.values[i] = ReadRaw<double>(bytes, StateValueOffset(i));
  return state;
}

void PatchStateValue(std::string& bytes, int index, double value)
{
  std::memcpy(bytes.data() + StateValueOffset(index), &value, sizeof value);
}

void PatchEditorScale(std::string& bytes, float scale)
{
  std::memcpy(bytes.data() + kStateEditorScaleOffset, &scale, sizeof scale);
}

std::string DescribeState(const DecodedState& state)
{
  std::string out = "editor: " + std::to_string(state.editorWidth) + " x " + std::to_string(state.editorHeight) +
                    ", scale " + Shortest(state.editorScale) + "\n";
  for (int i = 0; i < kStateNumValues; ++i)
  {
    const auto& info = kStateValues[i];
    std::string line = std::string(info.name) + ":";
    line.resize(22, ' ');
    line += Shortest(state.values[i]);
    if (!info.unit.empty())
      line += " " + std::string(info.unit);
    out += line + Meaning(i, state.values[i]) + "\n";
  }
  return out;
}

} // namespace varnel::host
