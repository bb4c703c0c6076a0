/*
 * Collects characters in a fixed buffer and passes them to the descriptor when the buffer fills,
 * on a flush and on destruction. The first write error is kept, and from then on nothing more is
 * written.
 */
#include "host/DescriptorBuffer.h"

#include <cerrno>

#include <unistd.h>

namespace varnel::host {

DescriptorBuffer::DescriptorBuffer(int fd) : mFd(fd)
{
  setp(mBuffer.data(), mBuffer.data() + mBuffer.size());
}

DescriptorBuffer::~DescriptorBuffer()
{
  WriteOut();
}

bool DescriptorBuffer::WriteOut()
{
  const char* data = pbase();
  size_t left = static_cast<size_t>(pptr() - pbase());
  while (left > 0 && mError == 0)
  {
    const ssize_t n = ::write(mFd, data, left);
    if (n < 0 && errno == EINTR)
      continue;
    // A write may take only part of the data, so the loop goes on with the rest. A result of zero
    // sets no errno and is recorded as EIO.
    if (n <= 0)
    {
      mError = n < 0 ? errno : EIO;
      break;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  // After a failure the rest is dropped: the stream is bad from now on.
  setp(mBuffer.data(), mBuffer.data() + mBuffer.size());
  return mError == 0;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type ch)
{
  if (!WriteOut())
    return traits_type::eof();
  if (!traits_type::eq_int_type(ch, traits_type::eof()))
  {
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
  }
  return traits_type::not_eof(ch);
}

int DescriptorBuffer::sync()
{
  return WriteOut() ? 0 : -1;
}

} // namespace varnel::host
