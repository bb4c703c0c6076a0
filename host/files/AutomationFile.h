#pragma once
// Parameter automation read from a text file of lines "SECONDS NAME VALUE" (NAME may hold
// spaces, '#' starts a comment), handed out block by block in time order.

#include <cstdint>
#include <string>
#include <vector>

namespace varnel::host {

struct AutomationEvent
{
  double seconds = 0.0;
  std::string name;
  double value = 0.0;
  int line = 0; // for messages about this event
};

class AutomationFile
{
public:
  // A regular file of at most this size (16 MiB, some hundred thousand changes).
  static constexpr int64_t kMaxBytes = 16 << 20;

  // Throws HostError "FILE:LINE: ..." for a line that cannot be read.
  static AutomationFile Read(const std::string& path);
  static AutomationFile Parse(const std::string& text, const std::string& source);

  const std::string& Source() const { return mSource; }
  const std::vector<AutomationEvent>& Events() const { return mEvents; }

private:
  std::string mSource;
  std::vector<AutomationEvent> mEvents; // sorted by time, file order kept among equal times
};

// Hands out the events due before a block: those whose time is at or before the block's start.
template <typename Event>
class AutomationCursor
{
public:
  explicit AutomationCursor(const std::vector<Event>& events) : mEvents(events) {}

  // Calls apply(event) for every event not yet applied whose time <= blockStart / sampleRate.
  template <typename Apply>
  void ApplyDue(int64_t blockStart, double sampleRate, Apply&& apply)
  {
    const double blockSeconds = static_cast<double>(blockStart) / sampleRate;
    while (mNext < mEvents.size() && mEvents[mNext].seconds <= blockSeconds)
      apply(mEvents[mNext++]);
  }

  size_t Remaining() const { return mEvents.size() - mNext; }

private:
  const std::vector<Event>& mEvents;
  size_t mNext = 0;
};

} // namespace varnel::host
