#pragma once
// Checks that a file is a complete ELF shared object for this machine before dlopen maps it:
// a truncated file would be mapped past its end and fault (SIGBUS) on first touch.

#include <string>

namespace varnel::host {

// Throws HostError saying what is wrong (not ELF, another machine, cut short).
void CheckSharedObject(const std::string& path);

} // namespace varnel::host
