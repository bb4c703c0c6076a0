// A bundle's binary is checked before it is mapped: one that is cut short, not ELF, or built
// for another machine is refused in one line, and the host never faults on it.

#include "host/instance/Bundle.h"
#include "tests/host/HostTestSupport.h"

#include <gtest/gtest.h>

#include <elf.h>
#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace varnel::host::test {
namespace {

namespace fs = std::filesystem;

// The built binary's bytes, and its last loadable segment's end.
struct BuiltBinary
{
  std::string bytes;
  uint64_t loadEnd = 0;
};

BuiltBinary ReadBuiltBinary()
{
  BuiltBinary b;
  b.bytes = ReadBytes(Bundle::LocateBinary(BundlePath()));
  Elf64_Ehdr header;
  std::memcpy(&header, b.bytes.data(), sizeof header);
  for (int i = 0; i < header.e_phnum; ++i)
  {
    Elf64_Phdr s;
    std::memcpy(&s, b.bytes.data() + header.e_phoff + static_cast<size_t>(i) * sizeof s, sizeof s);
    if (s.p_type == PT_LOAD)
      b.loadEnd = std::max<uint64_t>(b.loadEnd, s.p_offset + s.p_filesz);
  }
  return b;
}

std::string WithMachine(std::string bytes, uint16_t machine)
{
  std::memcpy(bytes.data() + offsetof(Elf64_Ehdr, e_machine), &machine, sizeof machine);
  return bytes;
}

TEST(BundleCheck, ABinaryThatIsNotACompleteSharedObjectOfThisMachineIsRefusedInOneLine)
{
  const BuiltBinary built = ReadBuiltBinary();
  ASSERT_GT(built.loadEnd, 4096u);
  const uint16_t foreign = std::string(Bundle::Architecture()) == "aarch64" ? EM_X86_64 : EM_AARCH64;
  struct Case
  {
    std::string label;
    std::string bytes;
    std::string message;
  };
  const Case cases[] = {
    { "empty", "", "is not an ELF shared object" },
    { "text", "#!/bin/sh\necho hello\n", "is not an ELF shared object" },
    { "header only", built.bytes.substr(0, sizeof(Elf64_Ehdr)), "is cut short: its program headers lie beyond its 64 bytes" },
    { "half the loaded part", built.bytes.substr(0, built.loadEnd / 2), "is cut short: loadable segment" },
    { "last loaded byte missing", built.bytes.substr(0, built.loadEnd - 1), "is cut short: loadable segment" },
    { "other machine", WithMachine(built.bytes, foreign), "is built for " },
  };
  TempDir dir;
  WriteAudio(dir.File("in.wav"), MakeSignal(2, 480), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.label);
    // A folder of its own each time: the loader must not find an earlier case's binary.
    const fs::path bundle = dir.Path() / c.label / "Varnel.aaxplugin";
    const fs::path binary = bundle / "Contents" / (std::string(Bundle::Architecture()) + "-linux") / "Varnel.so";
    fs::create_directories(binary.parent_path());
    WriteBytes(binary.string(), c.bytes);
    for (const std::string command : { "describe", "render" })
    {
      std::vector<std::string> argv { "describe", bundle.string() };
      if (command == "render")
        argv = { "render", dir.File("in.wav"), dir.File("out.wav"), "--bundle", bundle.string() };
      const CommandResult r = RunCommand(argv);
      EXPECT_EQ(r.code, 1);
      EXPECT_EQ(r.err.find("varnel-host " + command + ": bundle " + bundle.string() + ": cannot load its binary: " +
                           binary.string()), 0u) << r.err;
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      EXPECT_EQ(r.out, "");
    }
    // The host only reads the binary.
    EXPECT_EQ(ReadBytes(binary.string()), c.bytes);
    EXPECT_FALSE(fs::exists(dir.File("out.wav")));
  }
}

TEST(BundleCheck, TheBuiltBinaryPassesTheCheck)
{
  const CommandResult r = RunCommand({ "describe", BundlePath() });
  EXPECT_EQ(r.code, 0) << r.err;
}

} // namespace
} // namespace varnel::host::test
