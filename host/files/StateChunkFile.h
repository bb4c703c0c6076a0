#pragma once
// Reading state chunk files as --state-in and `state show` take them.

#include <string>

namespace varnel::host {

// The file's bytes; throws HostError when it cannot be read.
std::string ReadStateFile(const std::string& path);
// Throws HostError unless `bytes` is a whole chunk whose values are all finite numbers.
void CheckStateChunk(const std::string& bytes, const std::string& source);
// ReadStateFile, then CheckStateChunk, as --state-in takes a file.
std::string ReadCheckedStateFile(const std::string& path);

} // namespace varnel::host
