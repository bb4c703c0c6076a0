#include "tests/host/LongSignal.h"
#include "tests/support/HostProcess.h"
#include "tests/host/HostTestSupport.h"

#include <gtest/gtest.h>
#include <sndfile.h>

namespace varnel::host::test {
namespace {

// The render streams: a file twelve times as long needs no more memory than a short one,
// beyond the noise of a process's start-up.
TEST(RenderMemory, PeakResidentSizeDoesNotGrowWithTheFilesLength)
{
  if (testsupport::HostRunsUnderEmulator())
    GTEST_SKIP() << "the peak memory would be the emulator's";
  TempDir dir;
  constexpr int kRate = 48000;
  WriteLongSignal(dir.File("short.wav"), int64_t { kRate } * 30, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  WriteLongSignal(dir.File("long.wav"), int64_t { kRate } * 360, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  long peak[2] = {};
  const char* const names[2] = { "short", "long" };
  for (int i = 0; i < 2; ++i)
  {
    const std::string name = names[i];
    const testsupport::HostRun r = testsupport::RunHostProcess({ "render", dir.File(name + ".wav"), dir.File(name + "-out.wav"),
                                             "--bundle", BundlePath(), "--quiet" });
    ASSERT_EQ(r.code, 0) << r.err;
    peak[i] = r.peakRssKb;
  }
  EXPECT_LT(peak[1], peak[0] * 5 / 4) << "short " << peak[0] << " kB, long " << peak[1] << " kB";
}

} // namespace
} // namespace varnel::host::test
