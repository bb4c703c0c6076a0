// In the spirit of a plug-in validator: several instances at once, each created and rendered
// on a thread of its own while another thread changes its parameters at random and restores
// random states, the main thread serving every instance's timer. Run under ThreadSanitizer.
#include "host/instance/PluginInstance.h"
#include "host/files/StateChunkLayout.h"
#include "tests/host/BundleFixture.h"

#include <array>
#include <atomic>
#include <memory>
#include <cmath>
#include <cstring>
#include <random>
#include <thread>

namespace varnel::host::test {
namespace {

constexpr int kInstances = 4;
constexpr int kBlocks = 400;
constexpr int kRoundsOnOwnThreads = 3; // create, render, destroy, again
constexpr int kMaxBlock = 1024;

// A chunk with random editor fields and values around (and a little beyond) each range.
std::string RandomChunk(std::mt19937& rng)
{
  static constexpr double kLow[kStateNumValues] = { -1, 1, -20, 20, 0, 0, 0, 0, 0 };
  static constexpr double kHigh[kStateNumValues] = { 3, 100, 20, 500, 100, 1, 1, 1, 1 };
  std::string bytes(kStateChunkSize, '\0');
  const int32_t width = std::uniform_int_distribution<int32_t>(0, 2000)(rng);
  const int32_t height = std::uniform_int_distribution<int32_t>(0, 800)(rng);
  const float scale = std::uniform_real_distribution<float>(0.0f, 3.0f)(rng);
  std::memcpy(bytes.data(), &width, 4);
  std::memcpy(bytes.data() + 4, &height, 4);
  std::memcpy(bytes.data() + 8, &scale, 4);
  for (int i = 0; i < kStateNumValues; ++i)
  {
    const double span = kHigh[i] - kLow[i];
    PatchStateValue(bytes, i, std::uniform_real_distribution<double>(kLow[i] - 0.1 * span, kHigh[i] + 0.1 * span)(rng));
  }
  // Now and then a short chunk, which the plug-in must take as well.
  if (std::uniform_int_distribution<int>(0, 9)(rng) == 0)
    bytes.resize(std::uniform_int_distribution<size_t>(0, kStateChunkSize - 1)(rng));
  return bytes;
}

struct InstanceRun
{
  std::atomic<bool> rendering { true };
  int64_t nonFinite = 0;
  int64_t frames = 0;
  std::string failure;
  std::string changeFailure; // written by the changing thread only
};

// The instance's host thread: parameter changes, state saves and restores, and the answers
// to the plug-in's set requests.
void ChangeAtRandom(PluginInstance& instance, InstanceRun& run, unsigned seed)
{
  std::mt19937 rng(seed);
  const auto& params = instance.Parameters().Parameters();
  try
  {
    while (run.rendering.load())
    {
      switch (std::uniform_int_distribution<int>(0, 9)(rng))
      {
      case 0: instance.SetChunk(RandomChunk(rng)); break;
      case 1: instance.GetChunk(); break;
      default:
      {
        const auto& p = params[std::uniform_int_distribution<size_t>(0, params.size() - 1)(rng)];
        instance.SetNormalized(p, std::uniform_real_distribution<double>(0.0, 1.0)(rng));
      }
      }
      instance.Controller().DeliverPendingRequests();
      std::this_thread::yield();
    }
  }
  catch (const std::exception& e)
  {
    run.changeFailure = e.what();
  }
}

void RenderAtRandom(PluginInstance& instance, InstanceRun& run, unsigned seed)
{
  const int channels = instance.Channels();
  std::thread changer(ChangeAtRandom, std::ref(instance), std::ref(run), seed * 7 + 1);

  std::mt19937 rng(seed);
  std::vector<float> in[2], out[2], side(kMaxBlock);
  for (int c = 0; c < 2; ++c)
  {
    in[c].resize(kMaxBlock);
    out[c].resize(kMaxBlock);
  }
  std::normal_distribution<float> noise(0.0f, 0.3f);
  for (int b = 0; b < kBlocks; ++b)
  {
    // Growing blocks make the framework reset on the render thread.
    const int n = std::uniform_int_distribution<int>(1, kMaxBlock)(rng);
    for (int i = 0; i < n; ++i)
    {
      for (int c = 0; c < 2; ++c)
        in[c][i] = noise(rng);
      side[i] = noise(rng);
    }
    const float* ins[2] = { in[0].data(), in[1].data() };
    float* outs[2] = { out[0].data(), out[1].data() };
    const bool withSide = b % 3 != 0;
    instance.Render(ins, outs, withSide ? side.data() : nullptr, n, b % 50 == 49);
    for (int c = 0; c < channels; ++c)
      for (int i = 0; i < n; ++i)
        run.nonFinite += !std::isfinite(out[c][i]);
    run.frames += n;
  }
  run.rendering = false;
  changer.join();
}

std::unique_ptr<PluginInstance> NewInstance(const Bundle& bundle, int i)
{
  return std::make_unique<PluginInstance>(bundle, i % 2 ? 1 : 2, i % 3 ? 48000.0f : 44100.0f);
}

class Stress : public BundleTest
{
protected:
  // Renders every instance on a thread of its own while the main thread serves their timers,
  // as a host's main loop does. With `createOnRenderThreads` each thread also creates and
  // destroys its instance, so creation and destruction overlap the other instances' timers.
  void RunInstances(bool createOnRenderThreads)
  {
    std::array<InstanceRun, kInstances> runs;
    std::array<std::unique_ptr<PluginInstance>, kInstances> instances;
    if (!createOnRenderThreads)
      for (int i = 0; i < kInstances; ++i)
        instances[i] = NewInstance(*bundle, i);
    std::atomic<int> done { 0 };
    std::vector<std::thread> renderers;
    for (int i = 0; i < kInstances; ++i)
      renderers.emplace_back([&, i] {
        try
        {
          if (!createOnRenderThreads)
            RenderAtRandom(*instances[i], runs[i], 1000u + static_cast<unsigned>(i));
          for (int round = 0; createOnRenderThreads && round < kRoundsOnOwnThreads; ++round)
          {
            instances[i] = NewInstance(*bundle, i + round);
            runs[i].rendering = true;
            RenderAtRandom(*instances[i], runs[i], 1000u + static_cast<unsigned>(10 * i + round));
            instances[i].reset();
          }
        }
        catch (const std::exception& e)
        {
          runs[i].failure = e.what();
        }
        ++done;
      });
    loop.RunUntil([&] { return done.load() == kInstances; }, 2);
    for (auto& t : renderers)
      t.join();
    for (auto& instance : instances)
      instance.reset();

    for (const auto& run : runs)
    {
      EXPECT_EQ(run.failure, "");
      EXPECT_EQ(run.changeFailure, "");
      EXPECT_EQ(run.nonFinite, 0);
      EXPECT_GT(run.frames, 0);
    }
  }
};

TEST_F(Stress, InstancesRenderWhileOtherThreadsChangeParametersAndRestoreStates)
{
  RunInstances(false);
}

TEST_F(Stress, InstancesCreatedAndDestroyedOnTheirOwnThreadsMeanwhile)
{
  RunInstances(true);
}

} // namespace
} // namespace varnel::host::test
