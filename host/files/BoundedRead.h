#pragma once
// Reading a small file whole, safely: only a regular file, and only when its size is within
// what the caller takes, so a device, a FIFO or a huge file is refused before anything is read.

#include <cstdint>
#include <string>

namespace varnel::host {

struct SizeRule
{
  int64_t min = 0;
  int64_t max = 0;
  // Called with the size when it lies outside [min, max]; returns the message after "PATH: ".
  std::string (*describe)(int64_t size) = nullptr;
};

// `what` names the file's kind when it is missing ("automation file"; empty: just "no such
// file"). Throws HostError.
std::string ReadBoundedFile(const std::string& path, const std::string& what, const SizeRule& rule);

} // namespace varnel::host
