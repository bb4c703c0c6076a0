// Cost of the effect's block processing: stereo, 48 kHz, blocks of 512 frames
// of programme-like material under several dB of gain reduction.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/FrameCounters.h"
#include "config/EParams.h"
#include "dsp/Biquad.h"
#include "dsp/compressor.h"
#include "plugin/Varnel.h"
#include "platform/iplug/InstanceInfo.h"
#include "platform/iplug/MakePlug.h"
#include "tests/support/VarnelInspector.h"
#include "tests/support/ReferenceChain.h"
#include "tests/support/TestSignal.h"

namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kSignalFrames = 48000 * 4;

// ns per frame, and seconds of audio per CPU second, for a loop of one block per iteration.
void ReportBlocks(benchmark::State& state, const LoopClock& clock)
{
  ReportFrames(state, static_cast<double>(kBlock) * static_cast<double>(state.iterations()), kRate, clock);
}

void Change(Varnel& varnel, int idx, double value)
{
  varnel.GetParam(idx)->Set(value);
  varnel.OnParamChange(idx);
}

void BM_ProcessBlock(benchmark::State& state)
{
  const bool oversampling = state.range(0) == 2;
  const double threshold = static_cast<double>(state.range(1)) / 100.0;
  std::unique_ptr<Varnel> varnel(static_cast<Varnel*>(iplug::MakePlug(iplug::InstanceInfo{})));
  varnel->SetChannelConnections(iplug::kInput, 0, 2, true);
  varnel->SetChannelConnections(iplug::kOutput, 0, 2, true);
  varnel->SetSampleRate(kRate);
  varnel->OnReset();
  Change(*varnel, kThreshold, threshold);
  Change(*varnel, kCompression, 4.0);
  Change(*varnel, kOversampling, oversampling ? 1.0 : 0.0);

  StereoSignal signal = MakeTestSignal(kSignalFrames);
  std::vector<double> zeros(kBlock, 0.0), outL(kBlock), outR(kBlock);
  VarnelInspector inspect(*varnel);
  double gainSum = 0.0;
  long blocks = 0;
  int pos = 0;
  const LoopClock clock(LoopClock::kProcessorTime);
  for (auto _ : state)
  {
    double* in[4] = {signal.left.data() + pos, signal.right.data() + pos, zeros.data(), zeros.data()};
    double* out[2] = {outL.data(), outR.data()};
    varnel->ProcessBlock(in, out, kBlock);
    gainSum += inspect.mGainDB;
    ++blocks;
    iplug::ParamTuple reading;
    while (inspect.mMeterQueue.Pop(reading)) // as the user-interface thread would
      ;
    pos += kBlock;
    if (pos + kBlock > kSignalFrames)
      pos = 0;
  }
  ReportBlocks(state, clock);
  state.counters["mean_gain_dB"] = blocks ? gainSum / blocks : 0.0;
}
// Arguments: oversampling factor, "Threshold" value times 100.
BENCHMARK(BM_ProcessBlock)->ArgNames({"factor", "threshold"})->Args({0, 100})->Args({2, 100});

// The floor of the block processing: the detector's dependent chain alone (high-pass,
// table step, the one detector coefficient the step needs, the gain law in dB, the next
// times), on the mean of the same material with the same settings. Each step waits for the
// one before, so no reordering of the rest of the chain can run faster than this.
void BM_DetectorChainFloor(benchmark::State& state)
{
  const double thrDB = ((static_cast<double>(state.range(0)) / 100.0 + 1.0) * 0.25) * 96.0 - 96.0;
  StereoSignal signal = MakeTestSignal(kSignalFrames);
  std::vector<double> means(kSignalFrames);
  for (int i = 0; i < kSignalFrames; ++i)
    means[i] = static_cast<float>((signal.left[i] + signal.right[i]) * 0.5);
  compressor comp;
  comp.VKTCOMP::init(0, 10.0, 100.0, 0.0, kRate);
  comp.reset(4.0, thrDB, 0.25);
  Biquad hpf(Biquad::kHighpass, 20.0 / kRate, 0.707, 0.0);
  double attackMs = 15.0, releaseMs = 40.0;
  int pos = 0;
  const LoopClock clock(LoopClock::kProcessorTime);
  for (auto _ : state)
  {
    for (int i = pos; i < pos + kBlock; ++i)
    {
      const double in = static_cast<float>(hpf.process(means[i]));
      const double env = comp.approach(
        VKTCOMP::target(in), [&] { return VKTCOMP::coefficient(attackMs, kRate); },
        [&] { return VKTCOMP::coefficient(releaseMs, kRate); });
      const double gainDB = comp.calcGain(env);
      attackMs = 15.0 - 12.0 * gainDB;
      releaseMs = 40.0 - 32.0 * gainDB;
    }
    benchmark::DoNotOptimize(comp.envelope);
    pos += kBlock;
    if (pos + kBlock > kSignalFrames)
      pos = 0;
  }
  ReportBlocks(state, clock);
}
// Argument: "Threshold" value times 100, as for the block processing.
BENCHMARK(BM_DetectorChainFloor)->ArgNames({"threshold"})->Arg(100);

// The same work in the plain one-pass form (both detector coefficients and
// the meter factor every sample, eight shift-register half-band calls): the
// "before" of the block processing.
void BM_ProcessBlock_OnePassBefore(benchmark::State& state)
{
  auto chain = std::make_unique<ReferenceChain>(kRate);
  ReferenceSettings settings;
  settings.threshold = static_cast<double>(state.range(1)) / 100.0;
  settings.compression = 4.0;
  settings.factor = static_cast<int>(state.range(0));
  settings.latency = settings.factor ? 64 : 0;
  StereoSignal signal = MakeTestSignal(kSignalFrames);
  std::vector<double> zeros(kBlock, 0.0), outL(kBlock), outR(kBlock);
  int pos = 0;
  const LoopClock clock(LoopClock::kProcessorTime);
  for (auto _ : state)
  {
    double* in[4] = {signal.left.data() + pos, signal.right.data() + pos, zeros.data(), zeros.data()};
    double* out[2] = {outL.data(), outR.data()};
    chain->process(in, out, kBlock, settings);
    benchmark::DoNotOptimize(outL.data());
    pos += kBlock;
    if (pos + kBlock > kSignalFrames)
      pos = 0;
  }
  ReportBlocks(state, clock);
}
BENCHMARK(BM_ProcessBlock_OnePassBefore)->ArgNames({"factor", "threshold"})->Args({0, 100})->Args({2, 100});

} // namespace
