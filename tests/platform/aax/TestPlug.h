#pragma once
// A small plug-in on the AAX wrapper for tests: one double, one untyped and one integer
// parameter, and a processor that records what the wrapper hands it.

#include <functional>
#include <string>
#include <vector>

#include "platform/iplug/aax/IPlugAAX.h"

namespace testplug {

enum
{
  kGain = 0,   // double, -10..10 dB, step 0.1
  kHidden = 1, // no type: no host parameter
  kSwitch = 2, // integer 0..1, default 1
  kNumParams = 3
};

inline constexpr const char* kChannelIO = "1-1 1.1-1 2-2 2.2-2";

class TestPlug : public iplug::IPlugAAX
{
public:
  TestPlug();
  ~TestPlug() override;

  using iplug::IPlugAAX::OnParamChange;
  void OnParamChange(int paramIdx) override { paramChanges.push_back(paramIdx); }
  void OnReset() override { events.push_back("reset " + std::to_string(GetSampleRate())); }
  // Records inputs 0..3, writes 2 x input on each output, and reports latencyToSet once.
  void ProcessBlock(double** inputs, double** outputs, int nFrames) override;

  std::vector<std::string> events;
  std::vector<int> paramChanges;
  std::vector<std::vector<double>> lastInputs;
  int latencyToSet = -1;
};

// What iplug::MakePlug does in the test program: fail, or start the timer as the effect's does.
extern bool gFailCreation;
extern bool gStartTimer;
// Whether the framework's timer still ran when the last TestPlug was destroyed.
extern bool gTimerRanAtDestruction;

} // namespace testplug
