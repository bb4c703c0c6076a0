#include "host/instance/Bundle.h"
#include "tests/host/HostTestSupport.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <filesystem>

namespace varnel::host::test {
namespace {

namespace fs = std::filesystem;

// A bundle folder holding `binary` as Contents/<arch>-linux/<name>.so.
std::string MakeBundle(const TempDir& dir, const std::string& name, const std::string& arch, const std::string& binary)
{
  const fs::path bundle = dir.Path() / "bundles" / (name + ".aaxplugin");
  fs::create_directories(bundle / "Contents" / arch);
  if (!binary.empty())
    fs::copy_file(binary, bundle / "Contents" / arch / (name + ".so"));
  return bundle.string();
}

// A binary folder for an architecture that is not this machine's.
const char* const kForeignArch = std::string(Bundle::Architecture()) == "aarch64" ? "x86_64-linux" : "aarch64-linux";

class RenderErrors : public ::testing::Test
{
protected:
  void SetUp() override
  {
    WriteAudio(dir.File("in.wav"), MakeSignal(2, 4800), SF_FORMAT_WAV | SF_FORMAT_PCM_24);
    WriteAudio(dir.File("surround.wav"), MakeSignal(3, 480), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    WriteAudio(dir.File("sc44.wav"), MakeSignal(1, 441, 44100), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    const std::string wav = ReadBytes(dir.File("in.wav"));
    WriteBytes(dir.File("truncated.wav"), wav.substr(0, wav.size() - 1000));
    WriteBytes(dir.File("corrupt.wav"), "RIFF\x10\0\0\0WAVEjunkjunkjunk");
    WriteBytes(dir.File("short.state"), std::string(36, '\0'));
    WriteBytes(dir.File("bad.auto"), "0.5 Mix\n");
    WriteBytes(dir.File("unknown.auto"), "0.5 Loudness 3\n");
    WriteBytes(dir.File("range.auto"), "0 Mix 50\n0.01 Mix 150\n");
    otherArch = MakeBundle(dir, "Varnel", kForeignArch, "");
    noEntry = MakeBundle(dir, "NoEntry", std::string(Bundle::Architecture()) + "-linux", FAKE_NO_ENTRY_MODULE);
    failing = MakeBundle(dir, "Failing", std::string(Bundle::Architecture()) + "-linux", FAKE_FAILING_MODULE);
    WriteBytes(dir.File("existing.wav"), "keep me");
  }

  TempDir dir;
  std::string otherArch, noEntry, failing;
};

TEST_F(RenderErrors, EveryFaultIsOneLineNamingItWithANonZeroExitAndNoOutput)
{
  struct Case
  {
    std::vector<std::string> args; // after "render IN OUT" unless IN is replaced
    std::string in;
    int code;
    std::string message;
  };
  const Case cases[] = {
    { {}, "missing.wav", 1, "missing.wav: no such file" },
    { {}, "truncated.wav", 1, "truncated.wav: truncated: its data chunk declares" },
    { {}, "corrupt.wav", 1, "corrupt.wav: cannot read as audio" },
    { {}, "surround.wav", 1, "surround.wav: 3 channels; Varnel takes mono or stereo files" },
    { { "--set", "Loudness=3" }, "in.wav", 1, "--set Loudness=3: unknown parameter \"Loudness\" (known: Threshold, Compression, Output Gain, HPF, Mix, Bypass, Oversampling)" },
    { { "--set", "Mix=lots" }, "in.wav", 2, "--set Mix=lots: \"lots\" is not a number" },
    { { "--set", "Mix" }, "in.wav", 2, "--set needs NAME=VALUE, not \"Mix\"" },
    { { "--set", "Threshold=4" }, "in.wav", 1, "--set Threshold=4: Threshold 4 is out of range (-1 to 3)" },
    { { "--set" }, "in.wav", 2, "option --set needs a value" },
    { { "--block", "0" }, "in.wav", 2, "--block must be a whole number from 1 to 65536, not \"0\"" },
    { { "--block", "12x" }, "in.wav", 2, "--block must be a whole number" },
    { { "--loud" }, "in.wav", 2, "unknown option --loud" },
    { { "extra" }, "in.wav", 2, "unexpected argument \"extra\"" },
    { { "--sidechain", "none.wav" }, "in.wav", 1, "none.wav: no such file" },
    { { "--sidechain", "sc44.wav" }, "in.wav", 1, "the side-chain file runs at 44100 Hz, the input at 48000 Hz" },
    { { "--automation", "nofile.auto" }, "in.wav", 1, "nofile.auto: cannot read the automation file" },
    { { "--automation", "bad.auto" }, "in.wav", 1, "bad.auto:1: expected SECONDS NAME VALUE" },
    { { "--automation", "unknown.auto" }, "in.wav", 1, "unknown.auto:1: unknown parameter \"Loudness\"" },
    { { "--automation", "range.auto" }, "in.wav", 1, "range.auto:2: Mix 150 is out of range (0 to 100)" },
    { { "--state-in", "short.state" }, "in.wav", 1, "short.state: not a Varnel state chunk (36 bytes, expected 84)" },
    { { "--state-in", "none.state" }, "in.wav", 1, "none.state: no such file" },
    { { "--state-out", "no/dir/s.state" }, "in.wav", 1, "folder" },
    { { "--float" }, "in.wav", 0, "" }, // control: the same command line works
  };
  for (const auto& c : cases)
  {
    std::vector<std::string> argv { "render", dir.File(c.in), dir.File("out.wav") };
    for (const auto& a : c.args)
      argv.push_back(a.ends_with(".wav") || a.ends_with(".auto") || a.ends_with(".state") ? dir.File(a) : a);
    argv.insert(argv.end(), { "--bundle", BundlePath(), "--quiet" });
    const CommandResult r = RunCommand(argv);
    SCOPED_TRACE(c.message);
    EXPECT_EQ(r.code, c.code) << r.err;
    if (c.code == 0)
    {
      EXPECT_TRUE(fs::exists(dir.File("out.wav")));
      fs::remove(dir.File("out.wav"));
      continue;
    }
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("varnel-host render: "), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(fs::exists(dir.File("out.wav")));
  }
  // Nothing half-written is left behind: no temporary files beside the inputs.
  for (const auto& name : dir.Entries())
    EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
}

TEST_F(RenderErrors, BundlesThatCannotServeAreRefusedByName)
{
  struct Case
  {
    std::vector<std::string> argv;
    std::string message;
  };
  const std::string arch = std::string(Bundle::Architecture()) + "-linux";
  const Case cases[] = {
    { { "describe", otherArch }, "has no " + arch + " binary; it holds: " + std::string(kForeignArch) },
    { { "describe", dir.File("nothing.aaxplugin") }, "nothing.aaxplugin does not exist" },
    { { "describe", noEntry }, "lacks the entry points ACFRegisterPlugin, ACFRegisterComponent, ACFGetClassFactory, "
                               "ACFCanUnloadNow, ACFStartup, ACFShutdown, ACFGetSDKVersion" },
    { { "describe", failing }, "registration failed with AAX result -20042 (AAXRegisterPlugin exception caught: unknown)" },
    { { "render", dir.File("in.wav"), dir.File("existing.wav"), "--bundle", failing }, "registration failed" },
    { { "render", dir.File("in.wav"), dir.File("existing.wav"), "--bundle", otherArch }, "it holds: " + std::string(kForeignArch) },
  };
  for (const auto& c : cases)
  {
    const CommandResult r = RunCommand(c.argv);
    EXPECT_EQ(r.code, 1) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // A failed render never touches an existing OUT.
  EXPECT_EQ(ReadBytes(dir.File("existing.wav")), "keep me");
}

TEST(CommandLine, UnknownCommandsAndMissingArgumentsAreUsageErrors)
{
  struct Case
  {
    std::vector<std::string> argv;
    std::string message;
  };
  const Case cases[] = {
    { {}, "usage:" },
    { { "play" }, "unknown command \"play\"" },
    { { "render" }, "missing IN and OUT" },
    { { "render", "in.wav" }, "missing OUT" },
    { { "state" }, "missing subcommand" },
    { { "state", "print", "x" }, "unknown subcommand \"print\"" },
    { { "state", "show" }, "missing FILE" },
    { { "describe", "--xml" }, "unknown option --xml" },
    { { "render", "a.wav", "b.wav", "--state-out", "b.wav" }, "--state-out and OUT name the same file" },
  };
  for (const auto& c : cases)
  {
    const CommandResult r = RunCommand(c.argv);
    EXPECT_EQ(r.code, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST(CommandLine, StateShowRefusesWhatIsNotAChunk)
{
  TempDir dir;
  WriteBytes(dir.File("x.wav"), std::string(100, 'x'));
  const CommandResult wrong = RunCommand({ "state", "show", dir.File("x.wav") });
  EXPECT_EQ(wrong.code, 1);
  EXPECT_NE(wrong.err.find("x.wav: not a Varnel state chunk (100 bytes, expected 84)"), std::string::npos);
  const CommandResult missing = RunCommand({ "state", "show", dir.File("y.state") });
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("y.state: no such file"), std::string::npos);
}

} // namespace
} // namespace varnel::host::test
