#pragma once
// Reads a whole audio file through libsndfile (WAV, AIFF, FLAC, OGG, ...), refusing
// files whose header promises more audio than the file holds.

#include "host/files/AudioBuffer.h"

#include <string>

namespace varnel::host {

// Throws HostError naming the file and the fault.
AudioBuffer ReadAudioFile(const std::string& path);

} // namespace varnel::host
