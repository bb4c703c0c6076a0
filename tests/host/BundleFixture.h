#pragma once
// A loaded bundle and the main loop that serves its timers, for tests that drive the
// plug-in through the host library.

#include "host/instance/Bundle.h"
#include "host/render/OfflineRender.h"
#include "host/instance/RunLoop.h"
#include "tests/host/HostTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace varnel::host::test {

class BundleTest : public ::testing::Test
{
protected:
  void SetUp() override { bundle = std::make_unique<Bundle>(BundlePath(), &loop); }
  void TearDown() override { bundle.reset(); }

  RenderOutcome Render(const AudioBuffer& input, const RenderSettings& settings, const AudioBuffer* sidechain = nullptr)
  {
    return RenderOffline(*bundle, loop, input, sidechain, settings);
  }

  static RenderSettings With(std::vector<std::pair<std::string, double>> values)
  {
    RenderSettings settings;
    for (auto& [name, value] : values)
      settings.settings.push_back({ name, value, "--set " + name });
    return settings;
  }

  RunLoop loop;
  std::unique_ptr<Bundle> bundle;
};

} // namespace varnel::host::test
