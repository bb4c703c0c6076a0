#pragma once
// Ownership of a libsndfile handle, so that it is closed on every path.

#include <sndfile.h>

#include <memory>

namespace varnel::host {

struct SndFileCloser
{
  void operator()(SNDFILE* file) const { sf_close(file); }
};

using SndFileHandle = std::unique_ptr<SNDFILE, SndFileCloser>;

} // namespace varnel::host
