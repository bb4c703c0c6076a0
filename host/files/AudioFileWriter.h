#pragma once
// Writes audio through libsndfile in the format it was read in (or as 32-bit float),
// atomically: a failed write leaves no file and no previous file is half overwritten.

#include "host/files/AudioBuffer.h"

#include <string>

namespace varnel::host {

// Throws HostError naming the file and the fault.
void WriteAudioFile(const std::string& path, const AudioBuffer& audio, bool asFloat);

// The libsndfile format word the file will be written in; throws HostError when that
// container cannot hold the requested samples.
int OutputFormat(int sourceFormat, bool asFloat);

} // namespace varnel::host
