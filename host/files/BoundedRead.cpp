#include "host/files/BoundedRead.h"

#include "host/HostError.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnel::host {
namespace {

class FdCloser
{
public:
  explicit FdCloser(int fd) : mFd(fd) {}
  ~FdCloser() { ::close(mFd); }
  FdCloser(const FdCloser&) = delete;
  FdCloser& operator=(const FdCloser&) = delete;

private:
  int mFd;
};

} // namespace

std::string ReadBoundedFile(const std::string& path, const std::string& what, const SizeRule& rule)
{
  // Non-blocking, so that opening a FIFO does not wait for a writer; the type check follows.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0 && errno == ENOENT)
    throw HostError(path + (what.empty() ? ": no such file" : ": cannot read the " + what + ": no such file"));
  if (fd < 0)
    throw HostError(path + ": cannot read: " + std::strerror(errno));
  FdCloser closer(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0)
    throw HostError(path + ": cannot read: " + std::strerror(errno));
  if (S_ISDIR(st.st_mode))
    throw HostError(path + ": is a folder");
  if (!S_ISREG(st.st_mode))
    throw HostError(path + ": not a regular file");
  if (st.st_size < rule.min || st.st_size > rule.max)
    throw HostError(path + ": " + rule.describe(st.st_size));

  // One byte more than its size shows a file that grew while it was read.
  std::string bytes(static_cast<size_t>(st.st_size) + 1, '\0');
  size_t got = 0;
  while (got < bytes.size())
  {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      throw HostError(path + ": cannot read: " + std::strerror(errno));
    if (n == 0)
      break;
    got += static_cast<size_t>(n);
  }
  if (static_cast<int64_t>(got) != st.st_size)
    throw HostError(path + ": changed while it was read");
  bytes.resize(got);
  return bytes;
}

} // namespace varnel::host
