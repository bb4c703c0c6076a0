// Standard output that cannot take what the host writes (a full device, a pipe nobody reads)
// is a failure in one line with exit 1; the host is never killed by SIGPIPE.

#include "tests/host/HostTestSupport.h"
#include "tests/support/HostProcess.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace varnel::host::test {
namespace {

namespace fs = std::filesystem;

// How standard output is broken.
enum class Broken { FullDevice, ClosedPipe };

// A descriptor for the child's standard output; the caller closes it.
int BrokenOutput(Broken how)
{
  if (how == Broken::FullDevice)
    return ::open("/dev/full", O_WRONLY);
  int fds[2];
  if (::pipe(fds) != 0)
    return -1;
  ::close(fds[0]); // nobody will read
  return fds[1];
}

TEST(OutputStream, AWriteErrorOnStandardOutputIsOneLineAndExit1)
{
  TempDir dir;
  WriteAudio(dir.File("in.wav"), MakeSignal(2, 4800), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  ASSERT_EQ(RunCommand({ "render", dir.File("in.wav"), dir.File("s.wav"), "--state-out", dir.File("saved.state"),
                         "--bundle", BundlePath() }).code, 0);
  struct Case
  {
    std::vector<std::string> args;
    std::string reason; // for the full device
  };
  const Case cases[] = {
    { { "describe", BundlePath() }, "No space left on device" },
    { { "describe", BundlePath(), "--json" }, "No space left on device" },
    { { "state", "show", dir.File("saved.state") }, "No space left on device" },
    { { "--help" }, "No space left on device" },
    { { "render", "--help" }, "No space left on device" },
    { { "render", dir.File("in.wav"), dir.File("out.wav"), "--bundle", BundlePath() }, "No space left on device" },
  };
  for (const Broken how : { Broken::FullDevice, Broken::ClosedPipe })
    for (const auto& c : cases)
    {
      SCOPED_TRACE((how == Broken::FullDevice ? "/dev/full: " : "closed pipe: ") + c.args[0] + " " + c.args.back());
      const int fd = BrokenOutput(how);
      ASSERT_GE(fd, 0);
      const testsupport::HostRun run = testsupport::RunHostProcess(c.args, { .stdoutFd = fd });
      ::close(fd);
      EXPECT_EQ(run.signal, 0);
      EXPECT_EQ(run.code, 1) << run.err;
      EXPECT_NE(run.err.find(": cannot write to standard output ("), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(how == Broken::FullDevice ? c.reason : "Broken pipe"), std::string::npos) << run.err;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
      if (c.args[0] == "render" && c.args.size() > 2)
      {
        // The render itself was complete: OUT is whole; only its summary line could not be printed.
        EXPECT_EQ(ReadBytes(dir.File("out.wav")), ReadBytes(dir.File("s.wav")));
        fs::remove(dir.File("out.wav"));
      }
    }
  for (const auto& name : dir.Entries())
    EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
}

TEST(OutputStream, AWorkingStandardOutputStillSucceeds)
{
  const testsupport::HostRun run = testsupport::RunHostProcess({ "describe", BundlePath() });
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "");
}

} // namespace
} // namespace varnel::host::test
