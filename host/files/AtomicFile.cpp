/*
 * Writes a file through a temporary, so that a regular target shows its old content or the new,
 * not a part. The constructor checks the target and opens an unnamed temporary in its folder, or a
 * named one where that is impossible. Commit flushes it and puts it in place; without Commit the
 * destructor discards it. Character devices and FIFOs cannot be replaced, so their bytes are
 * copied in at Commit. TempFileRegistry holds each temporary name while it may need removing.
 */
#include "host/files/AtomicFile.h"

#include "host/HostError.h"
#include "host/files/FileIdentity.h"
#include "host/files/TempFileRegistry.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnel::host {
namespace {

constexpr size_t kCopyChunk = 1 << 16;

// "a.wav" gives ".", "/a.wav" gives "/" and "out/a.wav" gives "out".
std::string FolderOf(const std::string& path)
{
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string ErrorText()
{
  return std::strerror(errno);
}

// Short, so that it fits beside any name the target's folder can hold.
std::string RandomTempName(const std::string& folder)
{
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 random(seed());
  std::string name = folder + "/.varnel-";
  for (int i = 0; i < 10; ++i)
    name += kLetters[random() % (sizeof kLetters - 1)];
  return name + ".tmp";
}

// The umask can only be read by setting it, hence the second call that puts it back. A mask of 022
// gives 0644.
mode_t NewFileMode()
{
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// One write may take fewer bytes than asked, so the loop moves on by what was taken. An
// interrupted call is repeated.
bool WriteAll(int fd, const char* data, size_t size)
{
  while (size > 0)
  {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

} // namespace

// An exception from a constructor skips the destructor, so each HostError here has to be thrown
// while no descriptor or slot is held.
AtomicFile::AtomicFile(std::string target) : mTarget(std::move(target))
{
  if (mTarget.empty() || mTarget.back() == '/')
    throw HostError("\"" + mTarget + "\" is not a file name");
  mResolved = ResolveWriteTarget(mTarget);
  struct stat st {};
  mode_t mode = NewFileMode();
  if (::stat(mResolved.c_str(), &st) == 0)
  {
    if (S_ISDIR(st.st_mode))
      throw HostError(mTarget + ": is a folder");
    if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode))
      throw HostError(mTarget + ": not a regular file, character device or FIFO");
    // A rename needs rights on the folder only, so without this test a read-only file would be
    // replaced.
    if (::faccessat(AT_FDCWD, mResolved.c_str(), W_OK, AT_EACCESS) != 0)
      throw HostError(mTarget + ": cannot write: " + ErrorText());
    mExisting = true;
    mStream = !S_ISREG(st.st_mode);
    if (!mStream)
      mode = st.st_mode & 07777;
  }
  // Link and rename do not cross file systems, so a regular target needs its temporary in its own
  // folder. A stream's bytes are copied, so any folder will do.
  const std::string folder = mStream ? std::filesystem::temp_directory_path().string() : FolderOf(mResolved);
  struct stat folderStat {};
  if (::stat(folder.c_str(), &folderStat) != 0 || !S_ISDIR(folderStat.st_mode))
    throw HostError(mTarget + ": folder " + folder + " does not exist");

  // An unnamed file where the file system can make one; these errors say it cannot.
  mFd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
  if (mFd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
    throw HostError(mTarget + ": cannot write in " + folder + ": " + ErrorText());
  if (mFd < 0)
    OpenNamedTemp(folder, mode);
  // The mode is set last: open has cut it by the umask, and a change of owner can clear its set-ID
  // bits.
  if (mExisting && !mStream)
  {
    // The replacement keeps the owner too where the user may set it (as root); else it is the user's.
    const bool owned = ::fchown(mFd, st.st_uid, st.st_gid) == 0;
    (void)owned;
    ::fchmod(mFd, mode);
  }
}

void AtomicFile::OpenNamedTemp(const std::string& folder, mode_t mode)
{
  for (int attempt = 0; mFd < 0 && attempt < 100; ++attempt)
  {
    mNamedTemp = RandomTempName(folder);
    // Registered before it is created, so the file does not exist without an entry; a failed open
    // takes the entry out again.
    mSlot = TempFileRegistry::Add(mNamedTemp);
    mFd = ::open(mNamedTemp.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, mode);
    if (mFd < 0)
    {
      const int error = errno;
      TempFileRegistry::Remove(mSlot);
      mSlot = -1;
      errno = error;
      if (error != EEXIST)
        throw HostError(mTarget + ": cannot write in " + folder + ": " + ErrorText());
    }
  }
  if (mFd < 0)
    throw HostError(mTarget + ": cannot write in " + folder + ": no free temporary name");
  if (mStream)
  {
    // Copied to the device at Commit; it needs no name meanwhile.
    ::unlink(mNamedTemp.c_str());
    // The open descriptor keeps the data alive, and the cleared name makes TempPath fall back to
    // the descriptor's path.
    TempFileRegistry::Remove(mSlot);
    mSlot = -1;
    mNamedTemp.clear();
  }
}

// After a commit the temporary name is no longer this object's to unlink. An unnamed file vanishes
// with its descriptor.
AtomicFile::~AtomicFile()
{
  if (mFd >= 0)
    ::close(mFd);
  if (!mCommitted && !mNamedTemp.empty())
    ::unlink(mNamedTemp.c_str());
  if (mSlot >= 0)
    TempFileRegistry::Remove(mSlot);
}

std::string AtomicFile::TempPath() const
{
  // The /proc path is good only inside this process and while mFd is open.
  return mNamedTemp.empty() ? "/proc/self/fd/" + std::to_string(mFd) : mNamedTemp;
}

void AtomicFile::Fail(const std::string& what) const
{
  throw HostError(mTarget + ": cannot write: " + what);
}

void AtomicFile::StartWriteback() const
{
  // Zero offset and length mean the whole file. This starts the writing without waiting; only
  // Flush makes sure of the data.
  if (!mStream)
    ::sync_file_range(mFd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

void AtomicFile::Flush()
{
  if (!mStream && ::fsync(mFd) != 0)
    Fail(ErrorText());
}

void AtomicFile::Place()
{
  if (mStream)
    CopyToStream();
  else if (mNamedTemp.empty())
    LinkIntoPlace();
  else if (::rename(mNamedTemp.c_str(), mResolved.c_str()) != 0)
    Fail(ErrorText());
  // Reached only on success: a throw above leaves the flag false, and the destructor cleans up.
  mCommitted = true;
}

void AtomicFile::CopyToStream()
{
  const int out = ::open(mResolved.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (out < 0)
    Fail(ErrorText());
  std::vector<char> buffer(kCopyChunk);
  off_t offset = 0;
  for (;;)
  {
    // The explicit offset reads from the start, wherever writing has left the file position.
    const ssize_t n = ::pread(mFd, buffer.data(), buffer.size(), offset);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 || (n > 0 && !WriteAll(out, buffer.data(), static_cast<size_t>(n))))
    {
      // Taken before close, which may change errno.
      const std::string error = ErrorText();
      ::close(out);
      Fail(error);
    }
    if (n == 0)
      break;
    offset += n;
  }
  if (::close(out) != 0)
    Fail(ErrorText());
}

// linkat gives the unnamed file a name but refuses one that exists. A new target is therefore
// linked directly; an existing one, or one that appeared meanwhile, gets a temporary name that is
// renamed over it.
void AtomicFile::LinkIntoPlace()
{
  const std::string self = "/proc/self/fd/" + std::to_string(mFd);
  if (!mExisting && ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, mResolved.c_str(), AT_SYMLINK_FOLLOW) == 0)
    return;
  if (!mExisting && errno != EEXIST)
    Fail(ErrorText());
  // Replacing a file takes a name of its own for the moment between link and rename.
  const std::string folder = FolderOf(mResolved);
  for (int attempt = 0; attempt < 100; ++attempt)
  {
    const std::string temp = RandomTempName(folder);
    const int slot = TempFileRegistry::Add(temp);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0)
    {
      const int error = errno;
      TempFileRegistry::Remove(slot);
      if (error == EEXIST)
        continue;
      errno = error;
      Fail(ErrorText());
    }
    const bool renamed = ::rename(temp.c_str(), mResolved.c_str()) == 0;
    const int error = errno;
    if (!renamed)
      ::unlink(temp.c_str());
    TempFileRegistry::Remove(slot);
    errno = error;
    if (!renamed)
      Fail(ErrorText());
    return;
  }
  Fail("no free temporary name");
}

void AtomicFile::Commit()
{
  CommitTogether(*this, nullptr);
}

// Both files are flushed before either is placed, so a full disk found there leaves both targets
// untouched.
void AtomicFile::CommitTogether(AtomicFile& first, AtomicFile* second)
{
  first.Flush();
  if (second)
    second->Flush();
  // A device or FIFO may take its time (a FIFO waits for its reader): a signal may still end that.
  for (AtomicFile* file : { &first, second })
    if (file && file->mStream)
      file->Place();
  TempFileRegistry::BeginCommit();
  try
  {
    for (AtomicFile* file : { &first, second })
      if (file && !file->mStream)
        file->Place();
  }
  catch (...)
  {
    // Needed on this path too, or the registry would stay in its commit state after a failure.
    TempFileRegistry::EndCommit();
    throw;
  }
  TempFileRegistry::EndCommit();
}

void AtomicFile::Write(const std::string& bytes)
{
  if (!WriteAll(mFd, bytes.data(), bytes.size()))
    Fail(ErrorText());
}

// If Write throws, the target keeps its content, since nothing reaches it before Commit.
void WriteFileAtomically(const std::string& target, const std::string& bytes)
{
  AtomicFile file(target);
  file.Write(bytes);
  file.Commit();
}

} // namespace varnel::host
