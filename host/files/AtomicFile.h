#pragma once
// A file that appears under its name only once it is complete. The bytes go to a temporary file
// (unnamed where the file system allows, else under a short hidden name that a signal removes);
// Commit links or renames it over the target. An OUT that is a character device or a FIFO is
// written straight through at Commit instead, never replaced; a symbolic link keeps pointing at
// its target, whose contents are replaced; an existing file keeps its permission bits. Without
// Commit nothing remains.

#include <string>

#include <sys/types.h>

namespace varnel::host {

class AtomicFile
{
public:
  // Creates the temporary file; throws HostError when the target cannot be written.
  explicit AtomicFile(std::string target);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // The temporary file, open for reading and writing.
  int Fd() const { return mFd; }
  // A name under which the temporary file can be opened (the file is truncated by a writer).
  std::string TempPath() const;
  const std::string& Target() const { return mTarget; }

  // Appends to the temporary file; throws HostError.
  void Write(const std::string& bytes);
  // Starts writing what the file holds so far to disk, so that Commit's flush has little left.
  void StartWriteback() const;

  // Flushes the temporary file to disk and puts it in place; throws HostError.
  void Commit();

  // Commits both (the second may be null) or, if a signal comes, neither is left half done.
  static void CommitTogether(AtomicFile& first, AtomicFile* second);

private:
  void OpenNamedTemp(const std::string& folder, mode_t mode);
  void Flush();
  void Place();
  void CopyToStream();
  void LinkIntoPlace();
  [[noreturn]] void Fail(const std::string& what) const;

  std::string mTarget;   // as the user named it, for messages
  std::string mResolved; // where the bytes go, symbolic links followed
  bool mStream = false;  // a device or FIFO written through
  bool mExisting = false;
  int mFd = -1;
  std::string mNamedTemp; // when the file system has no unnamed files
  int mSlot = -1;
  bool mCommitted = false;
};

// Writes `bytes` to `target` through an AtomicFile.
void WriteFileAtomically(const std::string& target, const std::string& bytes);

} // namespace varnel::host
