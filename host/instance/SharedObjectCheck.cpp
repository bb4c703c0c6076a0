/*
 * Reads an ELF file's header and program header table and throws HostError at the first thing that
 * rules the file out. The tests go from the outside in: magic bytes, class and byte order, type,
 * machine, then the extent of the header table and of each loadable segment, so a field is used
 * only after those it depends on have passed. Section headers and the contents of segments are not
 * looked at.
 */
#include "host/instance/SharedObjectCheck.h"

#include "host/HostError.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include <elf.h>
#include <sys/stat.h>

namespace varnel::host {
namespace {

#if defined(__x86_64__)
constexpr uint16_t kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr uint16_t kMachine = EM_AARCH64;
#else
#error "no ELF machine for this architecture"
#endif

constexpr unsigned char kOwnData = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

std::string MachineName(uint16_t machine)
{
  switch (machine)
  {
  case EM_X86_64: return "x86-64";
  case EM_AARCH64: return "arm64";
  case EM_386: return "i386";
  case EM_ARM: return "32-bit Arm";
  default: return "machine " + std::to_string(machine);
  }
}

// Whether [offset, offset + size) lies within a file of `fileSize` bytes, without overflow.
bool Within(uint64_t offset, uint64_t size, uint64_t fileSize)
{
  // Testing the offset first keeps the subtraction from wrapping. In a file of 1000 bytes, offset
  // 900 leaves room for 100 bytes but not 101; a plain sum could wrap past 2^64 and pass.
  return offset <= fileSize && size <= fileSize - offset;
}

} // namespace

void CheckSharedObject(const std::string& path)
{
  std::ifstream file(path, std::ios::binary);
  struct stat info {};
  if (!file || ::stat(path.c_str(), &info) != 0)
    throw HostError(path + ": cannot read it (" + std::strerror(errno) + ")");
  const uint64_t fileSize = static_cast<uint64_t>(info.st_size);

  Elf64_Ehdr header {};
  if (!file.read(reinterpret_cast<char*>(&header), sizeof header) ||
      std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
    throw HostError(path + " is not an ELF shared object");
  // The later fields are read in place as 64-bit structures without byte swapping, so these two
  // single-byte marks have to be right first.
  if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != kOwnData)
    throw HostError(path + " is not a 64-bit shared object of this machine's byte order");
  if (header.e_type != ET_DYN)
    throw HostError(path + " is an ELF file but not a shared object");
  if (header.e_machine != kMachine)
    throw HostError(path + " is built for " + MachineName(header.e_machine) + ", not " + MachineName(kMachine));
  // The table is read as an array of Elf64_Phdr, so the entry size must match exactly. Ten entries
  // of 56 bytes at offset 64 need a file of at least 624 bytes.
  if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0 ||
      !Within(header.e_phoff, uint64_t { header.e_phnum } * sizeof(Elf64_Phdr), fileSize))
    throw HostError(path + " is cut short: its program headers lie beyond its " + std::to_string(fileSize) + " bytes");

  std::vector<Elf64_Phdr> segments(header.e_phnum);
  file.seekg(static_cast<std::streamoff>(header.e_phoff));
  if (!file.read(reinterpret_cast<char*>(segments.data()), static_cast<std::streamsize>(segments.size() * sizeof(Elf64_Phdr))))
    throw HostError(path + ": cannot read its program headers");
  for (size_t i = 0; i < segments.size(); ++i)
  {
    const Elf64_Phdr& s = segments[i];
    // p_filesz counts the bytes taken from the file; memory beyond it, up to p_memsz, is
    // zero-filled and needs no file data. A segment of 8192 bytes at offset 4096 needs 12288
    // bytes.
    if (s.p_type == PT_LOAD && !Within(s.p_offset, s.p_filesz, fileSize))
      throw HostError(path + " is cut short: loadable segment " + std::to_string(i) + " ends at byte " +
                      std::to_string(s.p_offset + s.p_filesz) + ", the file has " + std::to_string(fileSize));
  }
}

} // namespace varnel::host
