/*
 * Refits every channel's ring to one length, since all share one position.
 */
#include "platform/iplug/aax/NChanDelayLine.h"

namespace iplug {

void NChanDelayLine::SetDelayTime(int delay)
{
  mDelay = delay > 0 ? delay : 0;
  mPosition = 0;
  for (auto& ring : mBuffers)
    ring.assign(static_cast<size_t>(mDelay), 0.0);
}

} // namespace iplug
