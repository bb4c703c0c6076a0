#include "host/files/StateChunkFile.h"

#include "host/HostError.h"
#include "host/files/BoundedRead.h"
#include "host/files/StateChunkLayout.h"

#include <cmath>

namespace varnel::host {
namespace {

std::string WrongSize(int64_t size)
{
  return WrongStateSize(static_cast<size_t>(size));
}

} // namespace

std::string ReadStateFile(const std::string& path)
{
  const SizeRule exactly { static_cast<int64_t>(kStateChunkSize), static_cast<int64_t>(kStateChunkSize), WrongSize };
  return ReadBoundedFile(path, "", exactly);
}

std::string ReadCheckedStateFile(const std::string& path)
{
  std::string bytes = ReadStateFile(path);
  CheckStateChunk(bytes, path);
  return bytes;
}

void CheckStateChunk(const std::string& bytes, const std::string& source)
{
  const DecodedState state = DecodeStateChunk(bytes, source);
  if (!std::isfinite(state.editorScale))
    throw HostError(source + ": the editor scale is not a finite number");
  for (int i = 0; i < kStateNumValues; ++i)
    if (!std::isfinite(state.values[i]))
      throw HostError(source + ": the value of " + std::string(kStateValues[i].name) + " is not a finite number");
}

} // namespace varnel::host
