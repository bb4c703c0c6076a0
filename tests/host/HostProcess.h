#pragma once
// Running varnel-host as its own process, for what an in-process call cannot show: exit by a
// signal, peak memory, another user's permissions, long synthesised files.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace varnel::host::test {

struct ProcessOptions
{
  uid_t uid = 0;          // run as this user when non-zero
  int signal = 0;         // sent this long after the start, when non-zero
  int signalAfterMs = 0;
};

struct ProcessResult
{
  int code = -1;      // exit code, or -1 when a signal ended it
  std::string err;
  long peakRssKb = 0; // getrusage's maximum resident set size
};

ProcessResult RunHostProcess(const std::vector<std::string>& args, const ProcessOptions& options = {});

// Whether the host runs under an emulator here (a cross build): its memory is the emulator's.
bool HostRunsUnderEmulator();

// A stereo file of `frames` frames of a compressible signal, written in pieces; any length.
void WriteLongSignal(const std::string& path, int64_t frames, int format, int sampleRate = 48000);

} // namespace varnel::host::test
