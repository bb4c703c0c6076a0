// `snapshot` and `editor` refuse a bundle whose resource folder is missing or incomplete, in
// one line naming what is missing, instead of drawing a blank editor.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/HostProcess.h"

namespace fs = std::filesystem;

namespace {

// Gives each test an empty scratch folder and helpers to build altered bundles in it. The process
// id in the name keeps simultaneous runs apart, and SetUp() deletes what an earlier process with
// the same id may have left.
class BundleResourcesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    mDir = fs::temp_directory_path() / ("varnel-resources-" + std::to_string(::getpid()));
    fs::remove_all(mDir);
    fs::create_directories(mDir);
  }
  void TearDown() override { fs::remove_all(mDir); }

  // A copy of the built bundle: resource files in `drop` are left out, those in `empty` cut to nothing.
  std::string CopyBundle(const std::string& name, bool withResources, const std::vector<std::string>& drop = {},
                         const std::vector<std::string>& empty = {})
  {
    const fs::path from = VARNEL_BUNDLE;
    const fs::path to = mDir / name / "Varnel.aaxplugin";
    // fs::copy does not create missing parent folders, so Contents must exist before anything is
    // copied into it.
    fs::create_directories(to / "Contents");
    fs::copy(from / "Contents" / "Manifest.txt", to / "Contents" / "Manifest.txt");
    for (const auto& entry : fs::directory_iterator(from / "Contents"))
      if (entry.path().filename().string().ends_with("-linux"))
        fs::copy(entry.path(), to / "Contents" / entry.path().filename(), fs::copy_options::recursive);
    if (withResources)
    {
      fs::copy(from / "Contents" / "Resources", to / "Contents" / "Resources", fs::copy_options::recursive);
      for (const auto& file : drop)
        fs::remove(to / "Contents" / "Resources" / file);
      // The file still exists but has no bytes, so a check for existence alone would miss it. The
      // host has to report it as lacking too.
      for (const auto& file : empty)
        fs::resize_file(to / "Contents" / "Resources" / file, 0);
    }
    return to.string();
  }

  std::string Out(const char* name) const { return (mDir / name).string(); }
  fs::path mDir;
};

TEST_F(BundleResourcesTest, AMissingOrIncompleteResourceFolderIsOneLineNamingWhatIsMissing)
{
  struct Case
  {
    std::string bundle;
    std::string message;
  };
  const Case cases[] = {
    { CopyBundle("none", false), "has no Contents/Resources folder; the editor cannot draw" },
    { CopyBundle("partial", true, { "BG.png", "KNOB@2x.png" }), "Contents/Resources lacks BG.png, KNOB@2x.png; the editor cannot draw" },
    { CopyBundle("empty-font", true, {}, { "Roboto-Regular.ttf" }), "Contents/Resources lacks Roboto-Regular.ttf;" },
  };
  for (const auto& c : cases)
  {
    for (const std::string command : { "snapshot", "editor" })
    {
      SCOPED_TRACE(command + ": " + c.message);
      std::vector<std::string> args { command };
      // The two commands name their output differently: snapshot takes a bare path, editor an
      // option. The path is given so that the test can show nothing was written there.
      if (command == "snapshot")
        args.push_back(Out("out.png"));
      else
        args.insert(args.end(), { "--state-out", Out("out.state") });
      args.insert(args.end(), { "--bundle", c.bundle });
      const testsupport::HostRun run = testsupport::RunHostProcess(args);
      EXPECT_EQ(run.code, 1) << run.err;
      // Finding the text at position 0 means that the message starts with the command and the
      // bundle path.
      EXPECT_EQ(run.err.find("varnel-host " + command + ": bundle " + c.bundle), 0u) << run.err;
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
      // Exactly one newline means one line of output, with no further errors after it.
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
      // Both outputs are checked for both commands. The folder is shared by all cases, so a file
      // written in an earlier round would fail here as well.
      EXPECT_FALSE(fs::exists(Out("out.png")));
      EXPECT_FALSE(fs::exists(Out("out.state")));
    }
  }
  // Nothing half-written beside the outputs.
  for (const auto& entry : fs::directory_iterator(mDir))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST_F(BundleResourcesTest, ACompleteCopyOfTheBundleDraws)
{
  // The counterpart to the refusals: an unaltered copy made by the same helper must draw, which
  // shows that the failures above come from the resources and not from the copying.
  const std::string bundle = CopyBundle("complete", true);
  const testsupport::HostRun run = testsupport::RunHostProcess({ "snapshot", Out("out.png"), "--bundle", bundle });
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(fs::exists(Out("out.png")));
}

} // namespace
