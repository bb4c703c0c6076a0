#pragma once
// A progress bar on stderr for long renders, drawn only when stderr is a terminal.
// Updated from the main thread; the render thread only counts frames.

#include <cstdint>
#include <cstdio>

namespace varnel::host {

class ProgressBar
{
public:
  // Draws nothing unless `enabled` and the stream is a terminal.
  ProgressBar(std::FILE* stream, int64_t total, bool enabled);
  ~ProgressBar();

  void Update(int64_t done);
  void Finish();

  bool Active() const { return mActive; }

  // Renders shorter than this many seconds end before a bar would help.
  static constexpr double kMinSeconds = 5.0;

private:
  std::FILE* mStream;
  int64_t mTotal;
  bool mActive;
  int mLastPercent = -1;
};

} // namespace varnel::host
