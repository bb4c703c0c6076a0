#pragma once
// A file that appears under its name only once it is complete: written to a temporary
// file beside the target and renamed over it on Commit. Without Commit nothing remains.

#include <string>

namespace varnel::host {

class AtomicFile
{
public:
  // Creates the temporary file; throws HostError when the target's folder is not writable.
  explicit AtomicFile(std::string target);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  const std::string& TempPath() const { return mTempPath; }
  const std::string& Target() const { return mTarget; }

  // Flushes the temporary file to disk and renames it to the target.
  void Commit();

private:
  std::string mTarget;
  std::string mTempPath;
  bool mCommitted = false;
};

// Writes `bytes` to `target` through an AtomicFile.
void WriteFileAtomically(const std::string& target, const std::string& bytes);

} // namespace varnel::host
