/*
 * Holds one process-wide loop pointer; the release store publishes the loop's setup to acquiring
 * readers.
 */
#include <atomic>

#include "platform/aax/IRunLoop.h"

namespace iplug {

namespace {
std::atomic<IRunLoop*> gHostRunLoop{nullptr};
}

void SetHostRunLoop(IRunLoop* loop) { gHostRunLoop.store(loop, std::memory_order_release); }

IRunLoop* GetHostRunLoop() { return gHostRunLoop.load(std::memory_order_acquire); }

} // namespace iplug
