/*
 * Checks the parser of channel configuration strings, in which spaces separate configurations, a
 * dash parts inputs from outputs and dots part the buses of one side. Parsed runs the parser once
 * and keeps both the list and the totals, and the tests compare the channels of each bus with the
 * text.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/iplug/IPlugProcessor.h"

using iplug::IOConfig;
using iplug::IPlugProcessor;
using iplug::kInput;
using iplug::kOutput;

namespace {

struct Parsed
{
  WDL_PtrList<IOConfig> configs;
  int nConfigs = 0, inChans = 0, outChans = 0, inBuses = 0, outBuses = 0;

  explicit Parsed(const char* text)
  {
    nConfigs = IPlugProcessor::ParseChannelIOStr(text, configs, inChans, outChans, inBuses, outBuses);
  }
  // The list holds plain pointers; passing true deletes the configurations along with emptying it.
  ~Parsed() { configs.Empty(true); }

  // Returns the channel count of each bus in order; config must be a valid index into the list.
  std::vector<int> Buses(int config, iplug::ERoute direction) const
  {
    std::vector<int> counts;
    const IOConfig* c = configs.Get(config);
    for (int i = 0; i < c->NBuses(direction); ++i)
      counts.push_back(c->GetBusInfo(direction, i)->NChans());
    return counts;
  }
};

} // namespace

TEST(ParseChannelIOStr, PluginConfigurations)
{
  Parsed parsed("1-1 1.1-1 1.2-1 1.2-2 2.1-1 2.1-2 2-2 2.2-2");
  ASSERT_EQ(parsed.nConfigs, 8);
  ASSERT_EQ(parsed.configs.GetSize(), 8);
  // The totals are the largest found in any single configuration, not sums over them: 2.2-2 gives
  // 4 inputs on 2 buses.
  EXPECT_EQ(parsed.inChans, 4);
  EXPECT_EQ(parsed.outChans, 2);
  EXPECT_EQ(parsed.inBuses, 2);
  EXPECT_EQ(parsed.outBuses, 1);

  using V = std::vector<int>;
  const V inputs[] = {{1}, {1, 1}, {1, 2}, {1, 2}, {2, 1}, {2, 1}, {2}, {2, 2}};
  const V outputs[] = {{1}, {1}, {1}, {2}, {1}, {2}, {2}, {2}};
  for (int i = 0; i < 8; ++i)
  {
    EXPECT_EQ(parsed.Buses(i, kInput), inputs[i]) << "config " << i;
    EXPECT_EQ(parsed.Buses(i, kOutput), outputs[i]) << "config " << i;
    EXPECT_EQ(parsed.configs.Get(i)->GetBusInfo(kInput, 0)->GetDirection(), kInput);
    EXPECT_EQ(parsed.configs.Get(i)->GetBusInfo(kOutput, 0)->GetDirection(), kOutput);
  }
}

TEST(ParseChannelIOStr, ZeroChannelBusesAreNotListed)
{
  // The doubled and trailing spaces must not yield extra configurations. The 0 before the dash
  // leaves no input bus at all, and 2.0 leaves one.
  Parsed parsed("0-2  2.0-2 ");
  ASSERT_EQ(parsed.nConfigs, 2);
  EXPECT_EQ(parsed.Buses(0, kInput), std::vector<int>{});
  EXPECT_EQ(parsed.Buses(1, kInput), std::vector<int>{2});
  EXPECT_EQ(parsed.inBuses, 1);
  // Asking for a bus that is not there gives 0 channels.
  EXPECT_EQ(parsed.configs.Get(0)->NChansOnBusSAFE(kInput, 0), 0);
}

TEST(ParseChannelIOStr, EmptyOrMissingText)
{
  Parsed empty("");
  EXPECT_EQ(empty.nConfigs, 0);
  // A null text is accepted and counts as no configurations, just like an empty one.
  Parsed none(nullptr);
  EXPECT_EQ(none.nConfigs, 0);
  EXPECT_EQ(none.inChans, 0);
}
