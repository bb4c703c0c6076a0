#pragma once
// A stream buffer that writes to a file descriptor and remembers why a write failed
// (ENOSPC, EPIPE), so that a failure on standard output can be reported with its reason.

#include <array>
#include <streambuf>

namespace varnel::host {

class DescriptorBuffer : public std::streambuf
{
public:
  explicit DescriptorBuffer(int fd);
  ~DescriptorBuffer() override;
  DescriptorBuffer(const DescriptorBuffer&) = delete;
  DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

  // The errno of the first failed write, or 0.
  int Error() const { return mError; }

protected:
  int_type overflow(int_type ch) override;
  int sync() override;

private:
  bool WriteOut();

  int mFd;
  int mError = 0;
  std::array<char, 8192> mBuffer;
};

} // namespace varnel::host
