#pragma once
// Which file a name stands for, whatever its spelling: device and inode for a file that is
// there, else the resolved folder and name it would be created as. Used to keep a command from
// writing over a file it reads.

#include <string>
#include <utility>
#include <vector>

namespace varnel::host {

// Follows symbolic links (also of the last name) to the name a write would reach.
std::string ResolveWriteTarget(const std::string& path);

struct NamedFile
{
  std::string role; // "OUT", "--state-out", "IN", ...
  std::string path;
};

// Throws UsageError when a written file is a read file or another written file.
void CheckDistinctFiles(const std::vector<NamedFile>& written, const std::vector<NamedFile>& read);

} // namespace varnel::host
