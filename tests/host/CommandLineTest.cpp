// The command line as a user meets it: help on every command, usage errors in one line with
// exit 2, user text shown with its control bytes escaped, and describe's parameter list.

#include "host/commands/CommandRegistry.h"
#include "tests/host/HostTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sndfile.h>

#include <algorithm>
#include <filesystem>

namespace varnel::host::test {
namespace {

namespace fs = std::filesystem;

// Counts newline characters, so a last line without one is not counted. A result of 1 for a
// message means that it has a single line break.
size_t Lines(const std::string& text)
{
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(CommandLineHelp, TheProgramAndEveryCommandPrintUsageOnStandardOutputAndSucceed)
{
  std::vector<std::vector<std::string>> asks = { { "--help" }, { "-h" }, { "help" } };
  // The commands come from the registry, so a newly registered one is covered without a change
  // here.
  for (const CommandDescriptor* c : HostCommands())
  {
    asks.push_back({ c->name, "--help" });
    asks.push_back({ c->name, "-h" });
    // Help wins over whatever else the line holds.
    asks.push_back({ c->name, "--bogus", "--help" });
  }
  for (const auto& argv : asks)
  {
    SCOPED_TRACE(argv[0] + " " + argv.back());
    const CommandResult r = RunCommand(argv);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    // The program's own asks start with a dash or are "help"; the others start with a command's
    // name, which must then follow "usage: varnel-host". For "render" the text sought is "usage:
    // varnel-host render".
    const bool ofCommand = argv[0][0] != '-' && argv[0] != "help";
    EXPECT_NE(r.out.find("usage: varnel-host" + (ofCommand ? " " + argv[0] : std::string())), std::string::npos)
      << r.out;
  }
  // The program's help lists every command.
  const std::string help = RunCommand({ "--help" }).out;
  // The two spaces before and the one after tie the match to an entry of the list, so a name that
  // is merely part of a longer word does not count.
  for (const CommandDescriptor* c : HostCommands())
    EXPECT_NE(help.find(std::string("  ") + c->name + " "), std::string::npos) << c->name;
  // Each option of render is in its help, under its own name.
  const std::string render = RunCommand({ "render", "--help" }).out;
  // The trailing space stops an option from being found as the beginning of a longer one.
  for (const char* option : { "--set", "--sidechain", "--ext-sidechain", "--block", "--automation", "--master-bypass",
                              "--state-in", "--state-out", "--raw", "--float", "--quiet", "--bundle" })
    EXPECT_NE(render.find(std::string(option) + " "), std::string::npos) << option;
}

// Runs each bad command line and checks exit code, message, prefix and line count together. The
// input file is real, so a complaint about a missing input cannot take the place of the expected
// one.
TEST(CommandLineErrors, WhatCannotBeUnderstoodIsOneLineWithExit2AndNothingWritten)
{
  TempDir dir;
  WriteAudio(dir.File("in.wav"), MakeSignal(2, 480), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  const std::string in = dir.File("in.wav");
  const std::string out = dir.File("out.wav");
  const std::string png = dir.File("out.png");
  struct Case
  {
    std::vector<std::string> argv;
    // The command named in the error's prefix. It is empty where the error comes before a command
    // is recognized, and the prefix is then plain "varnel-host: ".
    std::string command;
    std::string message;
    // The case that overrides this with 1 is well formed as a command line; it fails because the
    // plug-in has no parameter of that name.
    int code = 2;
  };
  // An option's name is not taken as the value of the option before it, so "--set --float" lacks a
  // value. After "--" a word starting with a dash is a plain argument: "-x" is refused as one too
  // many, not as an unknown option.
  const Case cases[] = {
    { { "render", in, out, "--sidechain", in, "--sidechain", in }, "render", "--sidechain given twice" },
    { { "render", in, out, "--bundle", "a", "--bundle", "b" }, "render", "--bundle given twice" },
    { { "render", in, out, "--set", "--float" }, "render", "option --set needs a value" },
    { { "render", in, out, "--block", "--quiet" }, "render", "option --block needs a value" },
    { { "render", in, out, "--automation" }, "render", "option --automation needs a value" },
    { { "render", in, out, "--", "-x" }, "render", "unexpected argument \"-x\"" },
    { { "render", "--loud", in, out }, "render", "unknown option --loud" },
    { { "snapshot" }, "snapshot", "missing OUT.png" },
    { { "snapshot", png, "--scale", "3" }, "snapshot", "--scale 3: the editor scales from 0.5 to 2" },
    { { "snapshot", png, "--scale", "1", "--scale", "1" }, "snapshot", "--scale given twice" },
    { { "snapshot", png, "extra.png" }, "snapshot", "unexpected argument \"" },
    { { "snapshot", png, "--set", "Mix=half" }, "snapshot", "--set Mix=half: \"half\" is not a number" },
    { { "editor", "extra" }, "editor", "unexpected argument \"extra\"" },
    { { "editor", "--play" }, "editor", "option --play needs a value" },
    { { "editor", "--fullscreen" }, "editor", "unknown option --fullscreen" },
    { { "state", "show", "a.state", "b.state" }, "state", "unexpected argument \"b.state\"" },
    { { "describe", BundlePath(), "other" }, "describe", "unexpected argument \"other\"" },
    // An argument's control bytes are shown escaped, so the message stays one line.
    { { "render", in, out, "--set", "Mix\n=1" }, "render", "--set Mix\\n=1: unknown parameter \"Mix\\n\"", 1 },
    { { "render", in, out, "--block", "1\x1b[2J" }, "render", "not \"1\\x1B[2J\"" },
    { { "play\n" }, "", "unknown command \"play\\n\"" },
    { { "--verbose", "describe" }, "", "unknown option --verbose" },
  };
  for (const auto& c : cases)
  {
    const CommandResult r = RunCommand(c.argv);
    SCOPED_TRACE(c.message);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Position 0 is required, not just a match, so nothing may be printed ahead of the prefix.
    EXPECT_EQ(r.err.find(c.command.empty() ? "varnel-host: " : "varnel-host " + c.command + ": "), 0u) << r.err;
    EXPECT_EQ(Lines(r.err), 1u) << r.err;
    EXPECT_EQ(r.out, "");
  }
  // Checked once after the loop: a file left by any of the cases would still be there.
  EXPECT_FALSE(fs::exists(out));
  EXPECT_FALSE(fs::exists(png));
}

// Here the odd bytes come from an automation file instead of the arguments. The command line
// itself is valid, so the exit code is 1 and not 2.
TEST(CommandLineErrors, TextFromTheUsersFilesIsEchoedWithItsControlBytesEscaped)
{
  TempDir dir;
  WriteAudio(dir.File("in.wav"), MakeSignal(2, 4800), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  struct Case
  {
    std::string automation;
    std::string message;
  };
  // The bytes 0x01 and a carriage return inside a line do not separate fields, so that line is a
  // single field and is refused as a whole. A backslash is doubled in the message, so that a
  // literal "\x07" in a file can be told from an escaped control byte.
  const Case cases[] = {
    { "0.5 Mi\x1b[2Jx 50\n", "auto.txt:1: unknown parameter \"Mi\\x1B[2Jx\"" },
    { "0.5\x07 Mix 50\n", "auto.txt:1: time \"0.5\\x07\" is not a number of seconds >= 0" },
    { "0.5 Mix 5\x7f\n", "auto.txt:1: value \"5\\x7F\" for Mix is not a number" },
    { "0.5\x01Mix\r50\n", "auto.txt:1: expected SECONDS NAME VALUE, got \"0.5\\x01Mix\\r50\"" },
    { "0.5 back\\slash 1\n", "unknown parameter \"back\\\\slash\"" },
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.message);
    WriteBytes(dir.File("auto.txt"), c.automation);
    const CommandResult r = RunCommand({ "render", dir.File("in.wav"), dir.File("out.wav"), "--automation",
                                         dir.File("auto.txt"), "--bundle", BundlePath() });
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(Lines(r.err), 1u) << r.err;
    // The last character is left out because it is the closing newline, itself below 0x20. The
    // cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would otherwise be
    // negative and count as control bytes.
    EXPECT_TRUE(std::none_of(r.err.begin(), r.err.end() - 1, [](char ch) {
      return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f;
    })) << r.err;
    EXPECT_FALSE(fs::exists(dir.File("out.wav")));
  }
}

// The rates are compared whether or not the external side chain is switched on, so both runs of
// the loop must give the same error.
TEST(CommandLineErrors, ASideChainAtAnotherRateGivesOnlyTheRateError)
{
  TempDir dir;
  WriteAudio(dir.File("in.wav"), MakeSignal(2, 4800), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  // Shorter as well: the note that it is shorter must not precede the error.
  WriteAudio(dir.File("sc44.wav"), MakeSignal(1, 441, 44100), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  for (const bool ext : { false, true })
  {
    std::vector<std::string> argv { "render", dir.File("in.wav"), dir.File("out.wav"), "--sidechain",
                                    dir.File("sc44.wav"), "--bundle", BundlePath() };
    if (ext)
      argv.push_back("--ext-sidechain");
    const CommandResult r = RunCommand(argv);
    EXPECT_EQ(r.code, 1);
    // The whole of the error output is compared, so a note printed before the error would fail
    // here. The side chain lasts 10 ms against the input's 100 ms, which would be reason enough
    // for that note.
    EXPECT_EQ(r.err, "varnel-host render: the side-chain file runs at 44100 Hz, the input at 48000 Hz\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(dir.File("out.wav")));
  }
  // At the same rate the note still comes, after a successful render.
  WriteAudio(dir.File("sc48.wav"), MakeSignal(1, 480), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  const CommandResult ok = RunCommand({ "render", dir.File("in.wav"), dir.File("out.wav"), "--sidechain",
                                        dir.File("sc48.wav"), "--bundle", BundlePath() });
  EXPECT_EQ(ok.code, 0) << ok.err;
  EXPECT_NE(ok.err.find("note: " + dir.File("sc48.wav") + " is shorter than"), std::string::npos) << ok.err;
  // The note goes to standard error, which leaves standard output with its single line.
  EXPECT_EQ(Lines(ok.out), 1u);
}

// The parameters as the plug-in defines them, in the units the host shows.
struct ExpectedParameter
{
  const char* id;
  const char* name;
  double min, max, def;
  const char* unit;
  // 0 stands for a continuous parameter; the two switches have 2 steps, one for each state.
  int steps;
  // The line that describe prints for this parameter, without its indent. It repeats the fields
  // above in words, so a change to one needs a change to the other.
  const char* text;
};
// Both tests below compare in this order, so the rows must follow the plug-in's own parameter
// order. The IDs are not consecutive: 5 is followed by 8, and a row's position must not be taken
// for its ID.
const ExpectedParameter kParameters[] = {
  { "1", "Threshold", -1, 3, 3, "", 0, "Threshold: -1 to 3, default 3, continuous (ID \"1\")" },
  { "2", "Compression", 1, 100, 2, "", 0, "Compression: 1 to 100, default 2, continuous (ID \"2\")" },
  { "3", "Output Gain", -20, 20, 0, "dB", 0, "Output Gain: -20 to 20 dB, default 0 dB, continuous (ID \"3\")" },
  { "4", "HPF", 20, 500, 20, "Hz", 0, "HPF: 20 to 500 Hz, default 20 Hz, continuous (ID \"4\")" },
  { "5", "Mix", 0, 100, 100, "%", 0, "Mix: 0 to 100 %, default 100 %, continuous (ID \"5\")" },
  { "8", "Bypass", 0, 1, 1, "", 2, "Bypass: 0 to 1, default 1, 2 steps (ID \"8\")" },
  { "9", "Oversampling", 0, 1, 0, "", 2, "Oversampling: 0 to 1, default 0, 2 steps (ID \"9\")" },
};

TEST(DescribeParameters, TextListsEachParameterWithRangeDefaultUnitAndSteps)
{
  const CommandResult r = RunCommand({ "describe", BundlePath() });
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string heading = "parameters (name: range, default, steps; values in the unit shown):\n";
  const size_t start = r.out.find(heading);
  ASSERT_NE(start, std::string::npos) << r.out;
  std::string expected;
  for (const auto& p : kParameters)
    expected += std::string("  ") + p.text + "\n";
  // The comparison runs to the end of the output, so an extra parameter, a changed order or text
  // added after the list fails as well.
  EXPECT_EQ(r.out.substr(start + heading.size()), expected);
}

TEST(DescribeParameters, JsonListsEachParameterWithRangeDefaultUnitAndSteps)
{
  const CommandResult r = RunCommand({ "describe", BundlePath(), "--json" });
  ASSERT_EQ(r.code, 0) << r.err;
  // Parsing throws if standard output holds anything besides the JSON document.
  const nlohmann::json json = nlohmann::json::parse(r.out);
  const auto& list = json.at("parameters");
  // Must stop the test on a mismatch, since the loop uses the list's indices on kParameters.
  ASSERT_EQ(list.size(), std::size(kParameters));
  for (size_t i = 0; i < list.size(); ++i)
  {
    const ExpectedParameter& e = kParameters[i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(list[i].at("id"), e.id);
    EXPECT_EQ(list[i].at("name"), e.name);
    EXPECT_EQ(list[i].at("min").get<double>(), e.min);
    EXPECT_EQ(list[i].at("max").get<double>(), e.max);
    EXPECT_EQ(list[i].at("default").get<double>(), e.def);
    // A parameter without a unit still has the key, with an empty string; at() throws if it is
    // missing.
    EXPECT_EQ(list[i].at("unit"), e.unit);
    EXPECT_EQ(list[i].at("steps"), e.steps);
  }
  // What was there before the parameters is still there.
  EXPECT_EQ(json.at("manufacturer"), "Korvathene");
  EXPECT_EQ(json.at("components").size(), 2u);
}

} // namespace
} // namespace varnel::host::test
