/*
 * Implements the plug-in side that the wrapper calls into: the factory for instances, the
 * description function and a small processor. Global flags let a test make the factory fail or
 * start the timer, and the destructor reports back through another one.
 */
#include "tests/platform/aax/TestPlug.h"

#include <new>

#include "platform/aax/AAX_Init.h"
#include "platform/iplug/MakePlug.h"

namespace testplug {

bool gFailCreation = false;
bool gStartTimer = false;
bool gTimerRanAtDestruction = false;

namespace {

iplug::Config MakeConfig()
{
  iplug::Config config;
  config.nParams = kNumParams;
  config.nPresets = 1;
  config.channelIOStr = kChannelIO;
  config.pluginName = "TestPlug";
  config.uniqueID = iplug::MakeFourCC('T', 's', 't', '1');
  config.mfrID = iplug::MakeFourCC('T', 'e', 's', 't');
  config.plugDoesChunks = true;
  config.plugWidth = 100;
  config.plugHeight = 50;
  return config;
}

} // namespace

TestPlug::TestPlug() : iplug::IPlugAAX(iplug::InstanceInfo{}, MakeConfig())
{
  // Index 1 is left without a type on purpose, so that tests can see how the wrapper treats such a
  // parameter.
  GetParam(kGain)->InitDouble("Gain", 0.0, -10.0, 10.0, 0.1, "dB");
  GetParam(kSwitch)->InitInt("Switch", 1, 0, 1);
}

// Runs before the base class destructors, so true here means that nobody stopped the timer ahead
// of destruction.
TestPlug::~TestPlug() { gTimerRanAtDestruction = IsTimerRunning(); }

void TestPlug::ProcessBlock(double** inputs, double** outputs, int nFrames)
{
  events.push_back("process " + std::to_string(nFrames));
  lastInputs.assign(4, {});
  // Reads four inputs and writes two outputs whatever is connected, so the wrapper must supply
  // valid buffers for all of them.
  for (int c = 0; c < 4; ++c)
    lastInputs[c].assign(inputs[c], inputs[c] + nFrames);
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < nFrames; ++i)
      outputs[c][i] = 2.0 * inputs[c][i];
  if (latencyToSet >= 0)
  {
    SetLatency(latencyToSet);
    // Back to -1, which means nothing to report, so later blocks leave the latency alone.
    latencyToSet = -1;
  }
}

} // namespace testplug

iplug::IPlugAAX* iplug::MakePlug(const iplug::InstanceInfo&)
{
  if (testplug::gFailCreation)
    throw std::bad_alloc();
  auto* plug = new testplug::TestPlug();
  if (testplug::gStartTimer)
    plug->StartTimer();
  return plug;
}

// The description the registration tests run; set by each test.
std::function<AAX_Result(AAX_ICollection*)> gTestDescription;

AAX_Result GetEffectDescriptions(AAX_ICollection* collection)
{
  // An empty std::function would throw when called, so without a description this reports success
  // and adds nothing.
  return gTestDescription ? gTestDescription(collection) : AAX_SUCCESS;
}
