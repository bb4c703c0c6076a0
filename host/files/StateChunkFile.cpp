#include "host/files/StateChunkFile.h"

#include "host/HostError.h"
#include "host/files/StateChunkLayout.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace varnel::host {

std::string ReadStateFile(const std::string& path)
{
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    throw HostError(path + ": no such file");
  if (!S_ISREG(st.st_mode))
    throw HostError(path + ": not a regular file");
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in || in.bad())
    throw HostError(path + ": cannot read");
  return bytes.str();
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
