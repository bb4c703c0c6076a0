/*
 * Runs host commands against damaged files, bad options, unusual paths, signals and a full disk,
 * and checks what the user is left with: the exit code, the message on stderr and the files on
 * disk. RenderErrors builds a new folder of good and faulty inputs for each test, and FileRules
 * adds helpers for file types, modes and argument lists. Most tests walk a table, run one command
 * per row and compare the result with that row. Exit code 2 stands for misuse of the command line,
 * 1 for a command that was understood but failed, and 128 plus the number for a signal.
 */
#include "host/files/AudioFileReader.h"
#include "host/instance/Bundle.h"
#include "tests/host/LongSignal.h"
#include "tests/support/HostProcess.h"
#include "tests/host/HostTestSupport.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <thread>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace varnel::host::test {
namespace {

namespace fs = std::filesystem;

// A bundle folder holding `binary` as Contents/<arch>-linux/<name>.so.
std::string MakeBundle(const TempDir& dir, const std::string& name, const std::string& arch, const std::string& binary)
{
  // The folder name and the binary's name both come from `name`, and `arch` is the complete folder
  // name including "-linux". An empty `binary` leaves the architecture folder without a .so, which
  // is enough for a bundle that must be refused before loading.
  const fs::path bundle = dir.Path() / "bundles" / (name + ".aaxplugin");
  fs::create_directories(bundle / "Contents" / arch);
  if (!binary.empty())
    fs::copy_file(binary, bundle / "Contents" / arch / (name + ".so"));
  return bundle.string();
}

// A binary folder for an architecture that is not this machine's.
const char* const kForeignArch = std::string(Bundle::Architecture()) == "aarch64" ? "x86_64-linux" : "aarch64-linux";

// SetUp runs before each test, so tests may overwrite or delete these files without affecting one
// another. A test that renders to existing.wav can tell from its "keep me" text whether a failed
// run touched it.
class RenderErrors : public ::testing::Test
{
protected:
  void SetUp() override
  {
    WriteAudio(dir.File("in.wav"), MakeSignal(2, 4800), SF_FORMAT_WAV | SF_FORMAT_PCM_24);
    WriteAudio(dir.File("surround.wav"), MakeSignal(3, 480), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    // 441 frames at 44100 Hz make a sound file with nothing wrong but its rate, which differs from
    // the input's 48000 Hz.
    WriteAudio(dir.File("sc44.wav"), MakeSignal(1, 441, 44100), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    const std::string wav = ReadBytes(dir.File("in.wav"));
    // Only the tail is cut off. The header still declares the full 4800 frames * 2 channels * 3
    // bytes = 28800 bytes of samples, so the file holds 1000 bytes fewer than it promises.
    WriteBytes(dir.File("truncated.wav"), wav.substr(0, wav.size() - 1000));
    WriteBytes(dir.File("corrupt.wav"), "RIFF\x10\0\0\0WAVEjunkjunkjunk");
    WriteBytes(dir.File("short.state"), std::string(36, '\0'));
    WriteBytes(dir.File("bad.auto"), "0.5 Mix\n");
    WriteBytes(dir.File("unknown.auto"), "0.5 Loudness 3\n");
    // The first line is valid and the second is not, so the expected "range.auto:2" shows that
    // lines are counted from 1 and that the faulty one is named.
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
  // Code 2 goes with words that cannot be parsed, such as --set Mix=lots, and code 1 with
  // well-formed ones that fail on a name, a range or a file, such as --set Threshold=4. The last
  // row succeeds, which shows that the other rows fail through their own fault and not through the
  // shared arguments.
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
    // Arguments with one of these endings are file names and are moved into the temporary folder;
    // options and values such as Mix=lots pass unchanged. A new row using another file type needs
    // its ending added here.
    for (const auto& a : c.args)
      argv.push_back(a.ends_with(".wav") || a.ends_with(".auto") || a.ends_with(".state") ? dir.File(a) : a);
    // These options follow the row's own, so in the row with a bare --set the next word is
    // --bundle. The expected "needs a value" means that an option is not swallowed as the missing
    // value.
    argv.insert(argv.end(), { "--bundle", BundlePath(), "--quiet" });
    const CommandResult r = RunCommand(argv);
    SCOPED_TRACE(c.message);
    EXPECT_EQ(r.code, c.code) << r.err;
    if (c.code == 0)
    {
      EXPECT_TRUE(fs::exists(dir.File("out.wav")));
      // OUT is removed so that the absence check of a row placed after this one would still mean
      // something.
      fs::remove(dir.File("out.wav"));
      continue;
    }
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Position 0 requires the program and command name to open the message, while the row's text
    // may stand anywhere in it.
    EXPECT_EQ(r.err.find("varnel-host render: "), 0u) << r.err;
    // Exactly one newline means a single complete line: a second message or a missing line end
    // would both fail.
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
  // The failing bundle's text in parentheses is what the module itself sends to the host's Trace
  // during registration, so that row also checks that the module's own explanation reaches the
  // user. The two render rows aim at existing.wav, whose content is compared after the loop.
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

// What is on disk after a render that writes to hostile or unusual places: devices and FIFOs are
// written through, links keep pointing where they did, inputs are never written, and a failure
// or a signal leaves nothing behind.
class FileRules : public RenderErrors
{
protected:
  static bool IsType(const std::string& path, mode_t type)
  {
    // lstat looks at the link itself, so a symlink that was replaced by a regular file is noticed.
    // A path that does not exist has no type and gives false.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == type;
  }
  static mode_t Mode(const std::string& path)
  {
    // stat follows links, unlike IsType. The zeroed struct makes a failed call return mode 0,
    // which cannot equal an expected mode such as 0640.
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
  }
  // Puts the command name before the arguments and the bundle options after them, so callers pass
  // IN, OUT and their options only. It builds the list without running it, which lets the same
  // list go to RunCommand or to a separate process.
  std::vector<std::string> Render(std::vector<std::string> args) const
  {
    std::vector<std::string> argv { "render" };
    argv.insert(argv.end(), args.begin(), args.end());
    argv.insert(argv.end(), { "--bundle", BundlePath(), "--quiet" });
    return argv;
  }
  // A FLAC file whose header says 0 samples: the format's "length unknown".
  void WriteUnknownLengthFlac(const std::string& path) const
  {
    WriteAudio(path, MakeSignal(2, 4800), SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    std::string bytes = ReadBytes(path);
    // STREAMINFO follows "fLaC" and its block header; the 36-bit sample count starts in byte 21.
    bytes[21] = static_cast<char>(bytes[21] & 0xF0);
    // Byte 21 holds the count's top 4 bits in its low half, and bytes 22 to 25 hold the other 32,
    // which makes 36. The high half of byte 21 belongs to the sample format and had to be kept;
    // the checksum after byte 25 is left alone.
    std::fill(bytes.begin() + 22, bytes.begin() + 26, '\0');
    WriteBytes(path, bytes);
  }
};

TEST_F(FileRules, WrittenFilesNeverHarmWhatIsThereAndNeverOverwriteAnInput)
{
  const std::string in = dir.File("in.wav");
  // A plain render of the same input gives the bytes that successful renders to other places must
  // reproduce. The test stops here if it fails, since later comparisons would mean nothing.
  ASSERT_EQ(RunCommand(Render({ in, dir.File("reference.wav") })).code, 0);
  const std::string reference = ReadBytes(dir.File("reference.wav"));
  const std::string wav = ReadBytes(in);
  WriteBytes(dir.File("moves.auto"), "0 Mix 50\n");
  fs::create_symlink("in.wav", dir.File("alias.wav"));
  // A relative link target is resolved from the link's own folder, so link.wav leads to target.wav
  // beside it and dangling.wav to fresh.wav, which does not exist until a render creates it.
  fs::create_symlink("target.wav", dir.File("link.wav"));
  WriteBytes(dir.File("target.wav"), "old");
  fs::create_symlink("fresh.wav", dir.File("dangling.wav"));
  WriteBytes(dir.File("mode.wav"), "old");
  fs::permissions(dir.File("mode.wav"), fs::perms(0640));
  WriteBytes(dir.File("huge.state"), "");
  // 2ull << 30 is 2147483648, the size quoted in the expected messages. It is one more than a
  // signed 32-bit integer can hold, so the count must be kept in a wider type; the ull suffix
  // keeps the shift itself from overflowing int.
  fs::resize_file(dir.File("huge.state"), 2ull << 30); // sparse: refused by its size, not read
  fs::create_directory(dir.File("folder.auto"));
  WriteUnknownLengthFlac(dir.File("unknown.flac"));
  // 251 characters plus ".wav" make 255, the usual Linux limit for one file name. A temporary name
  // formed by adding anything to it would be too long to create.
  const std::string longName = std::string(251, 'n') + ".wav";
  // Making a device node needs privileges. Where it is refused, only the device check further down
  // is left out.
  const bool madeDevice = ::mknod(dir.File("null.dev").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0666), 0);
  // This FIFO never gets a writer, so an ordinary open for reading would wait without end. Its row
  // expects it to be refused as not a regular file.
  ASSERT_EQ(::mkfifo(dir.File("state.fifo").c_str(), 0666), 0);

  struct Case
  {
    std::vector<std::string> argv;
    int code;
    std::string message; // empty for a render that succeeds
    std::function<void()> check;
  };
  const auto inputUntouched = [&] { EXPECT_EQ(ReadBytes(in), wav); };
  const auto keptExisting = [&] { EXPECT_EQ(ReadBytes(dir.File("existing.wav")), "keep me"); };
  // Rows run in order in one shared folder, and in.wav serves nearly all of them, so the checks
  // that inputs are untouched also protect the rows that follow. The same-file rows spell one path
  // in several ways (through "/./", a link, the parent folder, a relative path) to show that
  // comparing strings would not be enough.
  const Case cases[] = {
    { Render({ in, dir.File("link.wav") }), 0, "", [&] {
        EXPECT_TRUE(IsType(dir.File("link.wav"), S_IFLNK));
        EXPECT_EQ(fs::read_symlink(dir.File("link.wav")), "target.wav");
        EXPECT_EQ(ReadBytes(dir.File("target.wav")), reference);
      } },
    { Render({ in, dir.File("dangling.wav") }), 0, "", [&] {
        EXPECT_TRUE(IsType(dir.File("dangling.wav"), S_IFLNK));
        EXPECT_EQ(ReadBytes(dir.File("fresh.wav")), reference);
      } },
    { Render({ in, dir.File("mode.wav") }), 0, "", [&] {
        EXPECT_EQ(Mode(dir.File("mode.wav")), 0640u);
        EXPECT_EQ(ReadBytes(dir.File("mode.wav")), reference);
      } },
    { Render({ in, dir.File(longName) }), 0, "", [&] { EXPECT_EQ(ReadBytes(dir.File(longName)), reference); } },
    { Render({ dir.File("unknown.flac"), dir.File("unknown-out.flac") }), 0, "", [&] {
        EXPECT_EQ(ReadAudioFile(dir.File("unknown-out.flac")).NumFrames(), 4800);
      } },
    { Render({ in, dir.Path().string() + "/./in.wav" }), 2, "is the same file as IN", inputUntouched },
    { Render({ in, dir.File("alias.wav") }), 2, "OUT " + dir.File("alias.wav") + " is the same file as IN", inputUntouched },
    { Render({ in, dir.File("existing.wav"), "--state-out", dir.Path().string() + "/../" +
                   dir.Path().filename().string() + "/in.wav" }),
      2, "--state-out", [&] { inputUntouched(); keptExisting(); } },
    { Render({ in, dir.File("existing.wav"), "--sidechain", in, "--state-out", "./" + fs::relative(in).string() }),
      2, "is the same file as IN", [&] { inputUntouched(); keptExisting(); } },
    { Render({ in, dir.File("existing.wav"), "--sidechain", dir.File("sc44.wav"), "--state-out",
               dir.File("sc44.wav") }),
      2, "--state-out " + dir.File("sc44.wav") + " is the same file as --sidechain", keptExisting },
    { Render({ in, dir.File("moves.auto"), "--automation", dir.File("moves.auto") }), 2,
      "OUT " + dir.File("moves.auto") + " is the same file as --automation", [&] {
        EXPECT_EQ(ReadBytes(dir.File("moves.auto")), "0 Mix 50\n");
      } },
    { Render({ in, dir.File("existing.wav"), "--state-out", dir.File("existing.wav") + "/../x.state" }), 1, "",
      keptExisting },
    { Render({ in, dir.File("existing.wav"), "--state-out", dir.File("no/dir/s.state") }), 1, "folder",
      keptExisting },
    { Render({ in, dir.File("existing.wav"), "--automation", "/dev/zero" }), 1, "/dev/zero: not a regular file",
      keptExisting },
    { Render({ in, dir.File("existing.wav"), "--automation", dir.File("folder.auto") }), 1, "is a folder",
      keptExisting },
    { Render({ in, dir.File("existing.wav"), "--state-in", dir.File("state.fifo") }), 1, "not a regular file",
      keptExisting },
    { Render({ in, dir.File("existing.wav"), "--state-in", dir.File("huge.state") }), 1,
      "not a Varnel state chunk (2147483648 bytes, expected 84)", keptExisting },
    { { "state", "show", dir.File("huge.state") }, 1, "(2147483648 bytes, expected 84)", [] {} },
    { Render({ in, "/dev/full" }), 1, "/dev/full: cannot write: No space left on device", [] {} },
  };
  for (const auto& c : cases)
  {
    // Index 2 is OUT in a render and FILE in "state show", so the trace names the path that the
    // row is about.
    SCOPED_TRACE(c.argv[2 < c.argv.size() ? 2 : 1] + " " + c.message);
    const CommandResult r = RunCommand(c.argv);
    EXPECT_EQ(r.code, c.code) << r.err;
    // The row whose --state-out path runs through existing.wav as if it were a folder fails with
    // an empty message: only its code, its single line and the kept file are checked, not the
    // wording.
    if (c.code != 0 && !c.message.empty())
    {
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // With --quiet a successful run must print no line at all, and a failed one exactly one.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), c.code == 0 ? 0 : 1) << r.err;
    c.check();
  }

  // A character device and a FIFO with a reader are written through and stay what they are.
  if (madeDevice)
  {
    EXPECT_EQ(RunCommand(Render({ in, dir.File("null.dev") })).code, 0);
    EXPECT_TRUE(IsType(dir.File("null.dev"), S_IFCHR));
  }
  std::string heard;
  // Opening a FIFO for reading waits for a writer and the writer waits for a reader, so the two
  // ends need separate threads. `heard` may be read only after the join, when the reader has seen
  // the end of the data.
  std::thread reader([&] { heard = ReadBytes(dir.File("pipe")); });
  const CommandResult piped = RunCommand(Render({ in, dir.File("pipe") }));
  reader.join();
  EXPECT_EQ(piped.code, 0) << piped.err;
  EXPECT_TRUE(IsType(dir.File("pipe"), S_IFIFO));
  EXPECT_EQ(heard, reference);

  // Checked once after all the runs, so a leftover from any of them fails the test; the message
  // names the file but not the run that left it.
  for (const auto& name : dir.Entries())
    EXPECT_EQ(name.find(".varnel-"), std::string::npos) << name;
}

TEST_F(FileRules, ASignalDuringARenderLeavesNothingAndExitsWith128PlusIt)
{
  // 300 seconds of audio, rendered with oversampling switched on, keep the host busy well after
  // the signal arrives at 1000 ms. A host fast enough to finish earlier would exit with 0 and fail
  // the test.
  WriteLongSignal(dir.File("long.wav"), 48000 * 300, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  // The listing is taken after long.wav is written, so it describes the folder just before the
  // first render. Every run must restore exactly this list, which rules out both new.state and
  // temporary files.
  const std::vector<std::string> before = dir.Entries();
  for (const int sig : { SIGINT, SIGTERM, SIGHUP, SIGQUIT })
  {
    SCOPED_TRACE(sig);
    const testsupport::HostRun r =
      testsupport::RunHostProcess(Render({ dir.File("long.wav"), dir.File("existing.wav"), "--set", "Oversampling=1",
                                           "--state-out", dir.File("new.state") }),
                                  { .signal = sig, .signalAfterMs = 1000 });
    // The process must exit by itself with this code: SIGINT is 2 and gives 130, SIGTERM is 15 and
    // gives 143.
    EXPECT_EQ(r.code, 128 + sig) << r.err;
    EXPECT_NE(r.err.find("stopped by SIG"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(dir.Entries(), before);
    EXPECT_EQ(ReadBytes(dir.File("existing.wav")), "keep me");
  }
  // A FIFO nobody reads holds the finished render at its door; a signal still ends the wait.
  // (An emulator restarts the blocked open without passing the signal on.)
  if (testsupport::HostRunsUnderEmulator())
    return;
  // Opening a FIFO for writing waits until someone reads it. The input is only 4800 frames, so
  // after 1500 ms the host is expected to be waiting in that open and no longer rendering.
  ASSERT_EQ(::mkfifo(dir.File("unread").c_str(), 0666), 0);
  const testsupport::HostRun waiting =
    testsupport::RunHostProcess(Render({ dir.File("in.wav"), dir.File("unread") }), { .signal = SIGINT, .signalAfterMs = 1500 });
  EXPECT_EQ(waiting.code, 128 + SIGINT) << waiting.err;
  EXPECT_TRUE(IsType(dir.File("unread"), S_IFIFO));
}

TEST_F(FileRules, AFullFileSystemFailsTheWriteAndLeavesItEmpty)
{
  const std::string small = dir.File("small");
  fs::create_directory(small);
  // Mounting needs privileges, so the test is skipped without them. The limit of 256k is 262144
  // bytes.
  if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "cannot mount a small file system here";
  // 96000 frames in two channels are 768000 bytes as float and still 384000 as 16-bit samples, so
  // the result cannot fit in either form.
  WriteAudio(dir.File("big.wav"), MakeSignal(2, 48000 * 2), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  const CommandResult r = RunCommand(Render({ dir.File("big.wav"), small + "/out.wav" }));
  // The names are collected before the unmount. Afterwards the path would show the empty folder
  // beneath the mount, and the check for leftovers would pass whatever the render had left.
  const std::vector<std::string> left = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(small))
      names.push_back(e.path().filename().string());
    return names;
  }();
  ::umount(small.c_str());
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_TRUE(left.empty());
}

TEST_F(FileRules, AnOutTheUserCannotWriteIsRefused)
{
  constexpr uid_t kNobody = 65534;
  // Others may enter the folder and read in.wav but not create files in it, and existing.wav is
  // read-only. The refusal can then come only from writing OUT, not from reading IN. The host runs
  // as another user because root would pass these permission checks.
  fs::permissions(dir.Path(), fs::perms(0755));
  fs::permissions(dir.File("in.wav"), fs::perms(0644));
  fs::permissions(dir.File("existing.wav"), fs::perms(0444));
  const testsupport::HostRun r =
    testsupport::RunHostProcess(Render({ dir.File("in.wav"), dir.File("existing.wav") }), { .uid = kNobody });
  // Code 126 is taken as a failed switch of user, which says nothing about the host, so the test
  // is skipped.
  if (r.code == 126)
    GTEST_SKIP() << "cannot run as another user here";
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_NE(r.err.find("existing.wav: cannot write: Permission denied"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_EQ(ReadBytes(dir.File("existing.wav")), "keep me");
}

TEST(CommandLine, UnknownCommandsAndMissingArgumentsAreUsageErrors)
{
  struct Case
  {
    std::vector<std::string> argv;
    std::string message;
  };
  // In the last row a.wav is never created, yet the answer expected is code 2 for the clash of
  // names, not code 1 for a missing file: the command line is judged before the input is opened.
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
  // 100 bytes differ from the expected 84, and the message must quote both sizes. A missing file
  // gets its own wording, but both cases exit with 1, since the command line itself is correct.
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
