// Cost of one call of each per-sample DSP operation.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <random>

#include "dsp/Biquad.h"
#include "dsp/HalfBandRun.h"
#include "dsp/OSAA.h"
#include "dsp/VUClass.h"
#include "dsp/compressor.h"
#include "dsp/maxiDelayline.h"
#include "tests/support/ReferenceOSAA.h"

namespace {

constexpr size_t kSignalLength = 4096;

// Program-like test material: a few partials under a slow envelope plus noise.
const std::array<double, kSignalLength>& signal()
{
  static const auto s = [] {
    std::array<double, kSignalLength> a{};
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0.0, 0.05);
    for (size_t i = 0; i < a.size(); ++i)
    {
      const double t = static_cast<double>(i) / 48000.0;
      const double env = 0.6 + 0.4 * std::sin(2.0 * 3.14159 * 3.0 * t);
      a[i] = env * (0.5 * std::sin(2.0 * 3.14159 * 110.0 * t) + 0.3 * std::sin(2.0 * 3.14159 * 1730.0 * t)) + noise(rng);
    }
    return a;
  }();
  return s;
}

void BM_DetectorStep(benchmark::State& state)
{
  const auto& x = signal();
  compressor c;
  c.init(0, 10.0, 100.0, 0.0, 48000.0);
  size_t i = 0;
  for (auto _ : state)
  {
    benchmark::DoNotOptimize(c.VKTCOMP::process(x[i]));
    i = (i + 1) % kSignalLength;
  }
}
BENCHMARK(BM_DetectorStep);

void BM_GainStep(benchmark::State& state)
{
  const auto& x = signal();
  compressor c;
  c.reset(4.0, -30.0, 0.25);
  size_t i = 0;
  for (auto _ : state)
  {
    benchmark::DoNotOptimize(c.calcGain(x[i] * 0.1));
    i = (i + 1) % kSignalLength;
  }
}
BENCHMARK(BM_GainStep);

void BM_BiquadStep(benchmark::State& state)
{
  const auto& x = signal();
  Biquad b(Biquad::kBandpass, 500.0 / 48000.0, 0.007, 0.0);
  size_t i = 0;
  for (auto _ : state)
  {
    benchmark::DoNotOptimize(b.process(x[i]));
    i = (i + 1) % kSignalLength;
  }
}
BENCHMARK(BM_BiquadStep);

// Each call depends on the previous one through the filter's input, as in the
// effect, where the down-sampler is fed from the up-sampler's output.
template <class Filter>
void runHalfBand(benchmark::State& state)
{
  const auto& x = signal();
  auto f = std::make_unique<Filter>();
  size_t i = 0;
  double y = 0.0;
  for (auto _ : state)
  {
    y = f->process(x[i] + y * 1e-3);
    i = (i + 1) % kSignalLength;
  }
  benchmark::DoNotOptimize(y);
}

// Independent calls: the throughput the effect's eight calls per sample can reach.
template <class Filter>
void runHalfBandIndependent(benchmark::State& state)
{
  const auto& x = signal();
  auto f = std::make_unique<Filter>();
  size_t i = 0;
  for (auto _ : state)
  {
    benchmark::DoNotOptimize(f->process(x[i]));
    i = (i + 1) % kSignalLength;
  }
}

void BM_OSAAProcess(benchmark::State& state) { runHalfBand<OSAA>(state); }
void BM_OSAAProcess_ShiftRegisterBefore(benchmark::State& state) { runHalfBand<ReferenceOSAA>(state); }
void BM_OSAAProcess_Independent(benchmark::State& state) { runHalfBandIndependent<OSAA>(state); }
void BM_OSAAProcess_Independent_ShiftRegisterBefore(benchmark::State& state)
{
  runHalfBandIndependent<ReferenceOSAA>(state);
}
// The eight calls of one oversampled stereo sample, as the effect makes them:
// zero-stuffed up-samplers, down-samplers fed from them, the down-samplers'
// second results never formed.
void BM_OSAAStereoSample(benchmark::State& state)
{
  const auto& x = signal();
  struct Filters { OSAA upL, downL, upR, downR; };
  auto f = std::make_unique<Filters>();
  size_t i = 0;
  for (auto _ : state)
  {
    f->downL.push(2.0 * f->upL.process(x[i]));
    f->downR.push(2.0 * f->upR.process(-x[i]));
    f->upL.push(0.0);
    f->upR.push(0.0);
    benchmark::DoNotOptimize(f->downL.output());
    benchmark::DoNotOptimize(f->downR.output());
    f->downL.push(2.0 * f->upL.output());
    f->downR.push(2.0 * f->upR.output());
    i = (i + 1) % kSignalLength;
  }
}

void BM_OSAAStereoSample_ShiftRegisterBefore(benchmark::State& state)
{
  const auto& x = signal();
  struct Filters { ReferenceOSAA upL, downL, upR, downR; };
  auto f = std::make_unique<Filters>();
  size_t i = 0;
  for (auto _ : state)
  {
    benchmark::DoNotOptimize(f->downL.process(2.0 * f->upL.process(x[i])));
    benchmark::DoNotOptimize(f->downR.process(2.0 * f->upR.process(-x[i])));
    benchmark::DoNotOptimize(f->downL.process(2.0 * f->upL.process(0.0)));
    benchmark::DoNotOptimize(f->downR.process(2.0 * f->upR.process(0.0)));
    i = (i + 1) % kSignalLength;
  }
}

BENCHMARK(BM_OSAAProcess);
BENCHMARK(BM_OSAAProcess_ShiftRegisterBefore);
BENCHMARK(BM_OSAAStereoSample);
BENCHMARK(BM_OSAAStereoSample_ShiftRegisterBefore);
BENCHMARK(BM_OSAAProcess_Independent);
BENCHMARK(BM_OSAAProcess_Independent_ShiftRegisterBefore);

// The odd-tap sums of a run of 128 calls, as the oversampled path forms them: two lanes
// per register, and the widest registers the processor has. Reported per call.
template <void (*Sums)(const double*, double*, int)>
void runHalfBandSums(benchmark::State& state)
{
  const auto& x = signal();
  constexpr int kRun = 128;
  double sums[kRun];
  size_t start = 63;
  for (auto _ : state)
  {
    Sums(x.data() + start, sums, kRun);
    benchmark::DoNotOptimize(sums);
    start = start + kRun + 63 < kSignalLength ? start + kRun : 63;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRun);
}
void BM_HalfBandRunSums_Baseline(benchmark::State& state) { runHalfBandSums<halfband::OddSumsBaseline>(state); }
void BM_HalfBandRunSums_Widest(benchmark::State& state) { runHalfBandSums<halfband::OddSums>(state); }
BENCHMARK(BM_HalfBandRunSums_Baseline);
BENCHMARK(BM_HalfBandRunSums_Widest);

void BM_VUStep(benchmark::State& state)
{
  const auto& x = signal();
  VUClass vu;
  double rate = 48000.0;
  size_t i = 0;
  for (auto _ : state)
  {
    benchmark::DoNotOptimize(rate); // keeps the per-call factor from being hoisted
    benchmark::DoNotOptimize(vu.Process(x[i], rate));
    i = (i + 1) % kSignalLength;
  }
}
BENCHMARK(BM_VUStep);

void BM_VUStep_FixedRate(benchmark::State& state)
{
  const auto& x = signal();
  VUClass vu;
  const double coef = VUClass::coefficient(48000.0);
  size_t i = 0;
  for (auto _ : state)
  {
    benchmark::DoNotOptimize(vu.step(x[i], coef));
    i = (i + 1) % kSignalLength;
  }
}
BENCHMARK(BM_VUStep_FixedRate);

void BM_DelayStep(benchmark::State& state)
{
  const auto& x = signal();
  auto d = std::make_unique<maxiDelayline>();
  size_t i = 0;
  for (auto _ : state)
  {
    benchmark::DoNotOptimize(d->dl(x[i], 64));
    i = (i + 1) % kSignalLength;
  }
}
BENCHMARK(BM_DelayStep);

} // namespace
