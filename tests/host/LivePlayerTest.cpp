// The editor's live player stops soon after it is asked, whatever the block's duration: at
// 1 Hz one block lasts 512 seconds.

#include "host/window/LivePlayer.h"
#include "host/instance/PluginInstance.h"
#include "tests/host/BundleFixture.h"

#include <chrono>
#include <thread>

namespace varnel::host::test {
namespace {

using LivePlayerStop = BundleTest;

TEST_F(LivePlayerStop, StopReturnsPromptlyAtAnySampleRate)
{
  for (const int rate : { 1, 8000, 48000 })
  {
    SCOPED_TRACE(rate);
    AudioBuffer audio;
    audio.sampleRate = rate;
    audio.channels.assign(2, std::vector<float>(4 * LivePlayer::kBlockSize, 0.25f));
    PluginInstance instance(*bundle, 2, static_cast<float>(rate));
    LivePlayer player(instance, audio);
    player.Start();
    // The first block goes straight away; then the player waits for its time.
    for (int i = 0; i < 5000 && player.BlocksRendered() == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GE(player.BlocksRendered(), 1);
    const auto asked = std::chrono::steady_clock::now();
    player.Stop();
    // A hang would be a whole block (512 s at 1 Hz); the bound leaves room for a loaded machine.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(1));
  }
}

} // namespace
} // namespace varnel::host::test
