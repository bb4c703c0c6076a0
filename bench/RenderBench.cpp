// Cost of a whole render as a user runs it, file in and file out through the built bundle:
// reading, the render thread, writing and the host's fixed start and finish, on five minutes of
// 24-bit stereo at 48 kHz, with the same material and settings as the ProcessBlock benchmark.
#include <benchmark/benchmark.h>

#include <sndfile.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bench/FrameCounters.h"
#include "host/commands/Commands.h"
#include "tests/support/TestSignal.h"

namespace {

constexpr int kRate = 48000;
constexpr int64_t kFileFrames = int64_t { kRate } * 300;
constexpr int kSignalFrames = kRate * 4;

// The input file, written once per run and removed at its end: the test material repeated to
// the file's length.
struct InputFileOfTheRun
{
  InputFileOfTheRun()
  : path((std::filesystem::temp_directory_path() / "varnel-render-bench-in.wav").string())
  {
    const StereoSignal signal = MakeTestSignal(kSignalFrames);
    SF_INFO info {};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
    SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
    std::vector<double> interleaved(2 * static_cast<size_t>(kSignalFrames));
    for (int i = 0; i < kSignalFrames; ++i)
    {
      interleaved[2 * static_cast<size_t>(i)] = signal.left[static_cast<size_t>(i)];
      interleaved[2 * static_cast<size_t>(i) + 1] = signal.right[static_cast<size_t>(i)];
    }
    for (int64_t done = 0; done < kFileFrames; done += kSignalFrames)
      sf_writef_double(out, interleaved.data(), std::min<int64_t>(kSignalFrames, kFileFrames - done));
    sf_close(out);
  }
  ~InputFileOfTheRun() { std::remove(path.c_str()); }

  const std::string path;
};

const std::string& InputFile()
{
  static const InputFileOfTheRun file;
  return file.path;
}

void BM_WholeRender(benchmark::State& state)
{
  const bool oversampling = state.range(0) == 2;
  const std::string out = (std::filesystem::temp_directory_path() / "varnel-render-bench-out.wav").string();
  const std::vector<std::string> argv { "render", InputFile(), out, "--bundle", VARNEL_BENCH_BUNDLE, "--quiet",
                                        "--set", "Threshold=1", "--set", "Compression=4",
                                        "--set", oversampling ? "Oversampling=1" : "Oversampling=0" };
  const LoopClock clock(LoopClock::kWallClock);
  for (auto _ : state)
  {
    // Each render writes a new file, as a bounce usually does, not one replacing the last.
    state.PauseTiming();
    std::remove(out.c_str());
    state.ResumeTiming();
    std::ostringstream sink, errors;
    if (varnel::host::RunHost(argv, sink, errors) != 0)
    {
      state.SkipWithError(errors.str().c_str());
      break;
    }
  }
  std::remove(out.c_str());
  ReportFrames(state, static_cast<double>(kFileFrames) * static_cast<double>(state.iterations()), kRate, clock);
}
// Argument: oversampling factor. Wall-clock time, as the render runs on several threads.
BENCHMARK(BM_WholeRender)->ArgName("factor")->Arg(0)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
