/*
 * Tests the check that keeps a command from writing over its own input, and the resolving of links
 * to the file a write would really reach. Small real folders with links, hard links and odd
 * spellings are built in a temporary directory, because the answer depends on the file system and
 * not on the text of the paths.
 */
#include "host/HostError.h"
#include "host/files/FileIdentity.h"
#include "tests/host/HostTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace varnel::host::test {
namespace {

namespace fs = std::filesystem;

// Turns the outcome into text: the message of a UsageError, or an empty string when the files are
// accepted. Another kind of exception passes through and fails the test.
std::string ErrorOf(const std::vector<NamedFile>& written, const std::vector<NamedFile>& read)
{
  try
  {
    CheckDistinctFiles(written, read);
  }
  catch (const UsageError& e)
  {
    return e.what();
  }
  return "";
}

// Files are the same by what they are, not by how they are spelt: other spellings, links (also
// of folders) and hard links name the input; files not yet there are compared by folder and name.
TEST(FileIdentity, AWrittenFileThatIsAReadFileOrTheOtherWrittenFileIsRefused)
{
  TempDir dir;
  WriteBytes(dir.File("in.wav"), "audio");
  fs::create_directory(dir.File("sub"));
  // sub/up leads back to the parent folder, so sub/up/in.wav is in.wav itself.
  fs::create_directory_symlink(dir.Path(), dir.File("sub/up"));
  fs::create_symlink("in.wav", dir.File("alias.wav"));
  // A hard link is a second name for the same file with no link to follow, so resolving paths
  // cannot reveal it.
  fs::create_hard_link(dir.File("in.wav"), dir.File("hard.wav"));
  const std::string in = dir.File("in.wav");
  struct Case
  {
    std::string out;
    std::string stateOut;
    std::string message; // empty: allowed
  };
  // The last two rows use files that do not exist: sub/up/new.wav and new.wav meet in one folder
  // and clash, while sub/new.wav and new.wav share only a name and are allowed.
  const Case cases[] = {
    { dir.File("out.wav"), dir.File("out.state"), "" },
    { dir.File("sub/../in.wav"), "", "OUT " + dir.File("sub/../in.wav") + " is the same file as IN " + in },
    { dir.File("sub/up/in.wav"), "", "is the same file as IN" },
    { dir.File("alias.wav"), "", "is the same file as IN" },
    { dir.File("hard.wav"), "", "is the same file as IN" },
    { dir.File("out.wav"), dir.File("./in.wav"), "--state-out " + dir.File("./in.wav") + " is the same file as IN" },
    { dir.File("new.wav"), dir.File("sub/up/new.wav"), "--state-out and OUT name the same file" },
    { dir.File("sub/new.wav"), dir.File("new.wav"), "" },
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.out + " / " + c.stateOut);
    std::vector<NamedFile> written { { "OUT", c.out } };
    if (!c.stateOut.empty())
      written.push_back({ "--state-out", c.stateOut });
    const std::string error = ErrorOf(written, { { "IN", in } });
    if (c.message.empty())
      EXPECT_EQ(error, "");
    else
      EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(FileIdentity, AWriteFollowsLinksToTheNameItWouldReach)
{
  TempDir dir;
  fs::create_directory(dir.File("sub"));
  fs::create_symlink("sub/b.wav", dir.File("a.wav"));
  // The target c.wav is relative to sub, where this link lives. The chain from a.wav therefore
  // ends at sub/c.wav, which need not exist.
  fs::create_symlink("c.wav", dir.File("sub/b.wav"));
  // The two links point at each other, so following them never reaches a file and must end in an
  // error.
  fs::create_symlink("loop2", dir.File("loop1"));
  fs::create_symlink("loop1", dir.File("loop2"));
  EXPECT_EQ(ResolveWriteTarget(dir.File("a.wav")), dir.File("sub/c.wav"));
  EXPECT_EQ(ResolveWriteTarget(dir.File("plain.wav")), dir.File("plain.wav"));
  EXPECT_THROW(ResolveWriteTarget(dir.File("loop1")), HostError);
}

} // namespace
} // namespace varnel::host::test
