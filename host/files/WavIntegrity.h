#pragma once
// libsndfile quietly shortens a RIFF/WAVE file whose data chunk runs past the end of the
// file; a host must not mistake such a truncated file for a whole one.

#include <string>

namespace varnel::host {

// Returns an empty text for a whole file (or one that is not RIFF/WAVE),
// else what is wrong with it.
std::string CheckWavIntegrity(const std::string& path);

} // namespace varnel::host
