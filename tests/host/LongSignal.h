#pragma once
// Long synthesised input files for the host's memory and signal tests.

#include <cstdint>
#include <string>

namespace varnel::host::test {

// A stereo file of `frames` frames of a compressible signal, written in pieces; any length.
void WriteLongSignal(const std::string& path, int64_t frames, int format, int sampleRate = 48000);

} // namespace varnel::host::test
