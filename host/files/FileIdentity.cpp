#include "host/files/FileIdentity.h"

#include "host/HostError.h"

#include <climits>
#include <cstdlib>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace varnel::host {
namespace {

constexpr int kMaxLinks = 40; // as the kernel allows in one lookup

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

struct Identity
{
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::string resolved; // folder + name, for a file not there

  bool operator==(const Identity& o) const
  {
    return exists == o.exists && (exists ? device == o.device && inode == o.inode : resolved == o.resolved);
  }
};

std::optional<Identity> IdentityOf(const std::string& path)
{
  Identity id;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0)
  {
    id.exists = true;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    return id;
  }
  const std::string target = ResolveWriteTarget(path);
  char folder[PATH_MAX];
  if (!::realpath(FolderOf(target).c_str(), folder))
    return std::nullopt; // its folder is missing: the writer reports that
  id.resolved = std::string(folder) + "/" + BaseName(target);
  return id;
}

} // namespace

std::string ResolveWriteTarget(const std::string& path)
{
  std::string current = path;
  for (int i = 0; i < kMaxLinks; ++i)
  {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
      return current;
    char link[PATH_MAX];
    const ssize_t n = ::readlink(current.c_str(), link, sizeof link - 1);
    if (n < 0)
      return current;
    const std::string to(link, static_cast<size_t>(n));
    current = to.front() == '/' ? to : FolderOf(current) + "/" + to;
  }
  throw HostError(path + ": too many levels of symbolic links");
}

void CheckDistinctFiles(const std::vector<NamedFile>& written, const std::vector<NamedFile>& read)
{
  for (size_t w = 0; w < written.size(); ++w)
  {
    const auto id = IdentityOf(written[w].path);
    if (!id)
      continue;
    for (size_t o = 0; o < w; ++o)
      if (IdentityOf(written[o].path) == id)
        throw UsageError(written[w].role + " and " + written[o].role + " name the same file");
    for (const auto& r : read)
      if (IdentityOf(r.path) == id)
        throw UsageError(written[w].role + " " + written[w].path + " is the same file as " + r.role + " " + r.path +
                         "; it would be overwritten");
  }
}

} // namespace varnel::host
