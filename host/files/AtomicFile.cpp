#include "host/files/AtomicFile.h"

#include "host/HostError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnel::host {
namespace {

std::string FolderOf(const std::string& path)
{
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path)
{
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

AtomicFile::AtomicFile(std::string target) : mTarget(std::move(target))
{
  if (mTarget.empty() || mTarget.back() == '/')
    throw HostError("\"" + mTarget + "\" is not a file name");
  struct stat st {};
  if (::stat(mTarget.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    throw HostError(mTarget + ": is a folder");
  const std::string folder = FolderOf(mTarget);
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    throw HostError(mTarget + ": folder " + folder + " does not exist");

  std::string pattern = folder + "/." + BaseName(mTarget) + ".tmp-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0)
    throw HostError(mTarget + ": cannot write in " + folder + ": " + std::strerror(errno));
  // mkstemp makes the file private; give it the permissions a plain new file would have.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  ::close(fd);
  mTempPath = name.data();
}

AtomicFile::~AtomicFile()
{
  if (!mCommitted)
    ::unlink(mTempPath.c_str());
}

void AtomicFile::Commit()
{
  const int fd = ::open(mTempPath.c_str(), O_RDONLY);
  if (fd >= 0)
  {
    ::fsync(fd);
    ::close(fd);
  }
  if (::rename(mTempPath.c_str(), mTarget.c_str()) != 0)
    throw HostError(mTarget + ": cannot write: " + std::strerror(errno));
  mCommitted = true;
}

void WriteFileAtomically(const std::string& target, const std::string& bytes)
{
  AtomicFile file(target);
  std::FILE* f = std::fopen(file.TempPath().c_str(), "wb");
  if (!f)
    throw HostError(target + ": cannot write: " + std::strerror(errno));
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed)
    throw HostError(target + ": cannot write: " + std::strerror(errno));
  file.Commit();
}

} // namespace varnel::host
