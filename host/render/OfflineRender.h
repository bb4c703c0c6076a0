#pragma once
// Renders a whole file through one plug-in instance as a workstation bounces a track:
// the plug-in's render procedure on a render thread of the host's own, its timers and the
// host's parameter traffic (settings, automation, answers to set requests) on the thread
// that runs the main loop, and delay compensation from the latency the plug-in reports.
// The audio streams through bounded rings between a reading thread, the render thread and a
// writing thread, so memory does not grow with the file's length.

#include "host/files/AudioBuffer.h"
#include "host/files/AudioStream.h"
#include "host/files/AutomationFile.h"
#include "host/instance/Bundle.h"
#include "host/instance/InstanceSettings.h"
#include "host/instance/RunLoop.h"
#include "host/render/Summary.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace varnel::host {

struct RenderSettings
{
  std::vector<ParameterSetting> settings;   // applied in order before the first block
  std::vector<AutomationEvent> automation;  // sorted by time
  std::string automationSource;             // file name for messages
  int blockSize = 512;
  bool extSidechain = false;
  bool masterBypass = false;
  bool raw = false;                          // the output stream as it comes, no alignment
  std::optional<std::string> stateIn;        // chunk restored before the settings
  bool progress = false;                     // a progress bar on stderr when it is a terminal
};

struct LatencyChange
{
  int64_t frame = 0; // raw stream position after the block that reported it
  int from = 0;
  int to = 0;
};

struct RenderOutcome
{
  AudioBuffer output;                        // only from the in-memory form
  RenderSummary summary;
  std::string stateOut;                      // the chunk saved after the render
  int alignment = 0;                         // samples the output was moved earlier by
  std::vector<LatencyChange> latencyChanges; // reported after the first block
  std::vector<std::string> pluginMessages;   // assertion reports and traces
};

// Throws HostError unless the side chain runs at the input's rate.
void CheckSidechainRate(const AudioSource& sidechain, const AudioSource& input);

// `sidechain` (its first channel) may be null. The output has the input's channels and length;
// the sink is finished, not committed. Throws HostError, also for a fault found mid-stream.
RenderOutcome RenderOffline(Bundle& bundle, RunLoop& loop, AudioSource& input, AudioSource* sidechain,
                            AudioSink& output, const RenderSettings& settings);

// The same with the audio in memory.
RenderOutcome RenderOffline(Bundle& bundle, RunLoop& loop, const AudioBuffer& input, const AudioBuffer* sidechain,
                            const RenderSettings& settings);

} // namespace varnel::host
