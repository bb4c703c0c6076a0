/*
 * Redraws one terminal line in place, only when the whole percentage changes, so frequent updates
 * cost little. Finish erases the line and switches the bar off, which makes the destructor's
 * second call harmless.
 */
#include "host/render/ProgressBar.h"

#include <algorithm>
#include <string>

#include <unistd.h>

namespace varnel::host {
namespace {

constexpr int kWidth = 40;

} // namespace

ProgressBar::ProgressBar(std::FILE* stream, int64_t total, bool enabled)
    : mStream(stream), mTotal(total), mActive(enabled && total > 0 && ::isatty(::fileno(stream)))
{
}

ProgressBar::~ProgressBar()
{
  Finish();
}

void ProgressBar::Update(int64_t done)
{
  if (!mActive)
    return;
  // An active bar has a total above zero, so the division holds.
  const int percent = static_cast<int>(100 * std::min(done, mTotal) / mTotal);
  if (percent == mLastPercent)
    return;
  mLastPercent = percent;
  // 37 percent gives 37 * 40 / 100 = 14 marks and 26 dashes.
  const int filled = percent * kWidth / 100;
  const std::string bar = std::string(filled, '#') + std::string(kWidth - filled, '-');
  std::fprintf(mStream, "\r[%s] %3d%%", bar.c_str(), percent);
  std::fflush(mStream);
}

void ProgressBar::Finish()
{
  if (!mActive)
    return;
  // Clear the bar so the summary line starts on a clean line.
  std::fprintf(mStream, "\r%*s\r", kWidth + 8, "");
  std::fflush(mStream);
  mActive = false;
}

} // namespace varnel::host
