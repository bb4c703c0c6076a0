/*
 * Exercises the parameter base class without a real host. A fake run loop holds timers until a
 * test fires them, and a recording subclass logs callbacks as text or as snapshots of all
 * parameter values. Changes from the API side wait in a queue until a timer tick, while changes
 * from the UI take effect during the call. The state tests pack plain doubles into byte chunks and
 * check what is stored, returned and notified, also when data is cut short.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/iplug/IByteChunk.h"
#include "platform/iplug/IPlugAPIBase.h"
#include "platform/iplug/IPlugTimer.h"
#include "platform/aax/IRunLoop.h"

using namespace iplug;

namespace {

class FakeRunLoop : public IRunLoop
{
public:
  struct Entry
  {
    Interval interval;
    Callback cb;
    void* context;
  };

  // The counter is raised before use, so the first id is 1 and a removed id is not handed out
  // again.
  int AddTimer(Interval interval, Callback cb, void* context) override
  {
    mTimers[++mLastId] = {interval, cb, context};
    return mLastId;
  }
  void RemoveTimer(int id) override { mTimers.erase(id); }
  int AddFdWatch(int, Callback, void*) override { return 0; }
  void RemoveFdWatch(int) override {}

  // Runs the callbacks on the calling thread in ascending id order. A callback must not remove its
  // own timer, because the loop still stands on that map entry.
  void FireAll()
  {
    for (auto& [id, entry] : mTimers)
      entry.cb(entry.context);
  }

  std::map<int, Entry> mTimers;
  int mLastId = 0;
};

// Installs a run loop for the test's lifetime.
struct ScopedRunLoop
{
  FakeRunLoop loop;
  // Declare this before the plug-in in a test: locals are destroyed in reverse order, so the
  // plug-in can still remove its timer from the loop.
  ScopedRunLoop() { SetHostRunLoop(&loop); }
  ~ScopedRunLoop() { SetHostRunLoop(nullptr); }
};

Config ThreeParams()
{
  Config config;
  config.nParams = 3;
  return config;
}

class RecordingPlugin : public IPlugAPIBase
{
public:
  RecordingPlugin() : IPlugAPIBase(ThreeParams())
  {
    GetParam(0)->InitDouble("Gain", 0.0, -20.0, 20.0, 0.1, "dB");
    GetParam(1)->InitInt("Switch", 1, 0, 1);
    GetParam(2)->InitDouble("Mix", 100.0, 0.0, 100.0, 1.0, "%");
  }

  using IPlugAPIBase::OnParamChange;
  // Copies all values at the moment of the call, which lets a test tell whether later parameters
  // were already stored when an earlier one was notified.
  void OnParamChange(int paramIdx) override
  {
    std::vector<double> values;
    for (int i = 0; i < NParams(); ++i)
      values.push_back(GetParam(i)->Value());
    mChanges.push_back({paramIdx, values});
  }
  void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) override
  {
    // std::to_string prints six decimals, so 6.0 is logged as "6.000000"; the " n" suffix marks
    // normalized values.
    mEvents.push_back("delegate " + std::to_string(paramIdx) + " " + std::to_string(value) +
                      (normalized ? " n" : ""));
  }
  void OnIdle() override { mEvents.push_back("idle"); }
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override
  {
    mEvents.push_back("host " + std::to_string(paramIdx) + " " + std::to_string(normalizedValue));
  }

  struct Change
  {
    int idx;
    std::vector<double> values;
  };
  std::vector<Change> mChanges;
  std::vector<std::string> mEvents;
};

// Appends eight bytes per value, so three values give a 24-byte chunk.
IByteChunk ChunkOf(const std::vector<double>& values)
{
  IByteChunk chunk;
  for (double v : values)
    chunk.Put(&v);
  return chunk;
}

} // namespace

TEST(IPlugAPIBase, TimerRunsOnTheHostLoopOnlyWhileStarted)
{
  ScopedRunLoop scoped;
  {
    // The inner block ends the plug-in's life while the loop still exists, so the last check sees
    // what destruction did to the restarted timer.
    RecordingPlugin plugin;
    EXPECT_TRUE(scoped.loop.mTimers.empty()) << "no timer before the instance is complete";
    plugin.StartTimer();
    // A second start while running must not register another timer.
    plugin.StartTimer();
    ASSERT_EQ(scoped.loop.mTimers.size(), 1u);
    EXPECT_TRUE(plugin.IsTimerRunning());
    EXPECT_EQ(scoped.loop.mTimers.begin()->second.interval.count(), 20.0);
    scoped.loop.FireAll();
    EXPECT_EQ(plugin.mEvents, std::vector<std::string>{"idle"});
    plugin.StopTimer();
    EXPECT_TRUE(scoped.loop.mTimers.empty());
    EXPECT_FALSE(plugin.IsTimerRunning());
    plugin.StartTimer();
  }
  EXPECT_TRUE(scoped.loop.mTimers.empty()) << "destruction stops a timer left running";
}

TEST(IPlugAPIBase, NoHostLoopMeansNoTimer)
{
  RecordingPlugin plugin;
  plugin.StartTimer();
  EXPECT_FALSE(plugin.IsTimerRunning());
}

TEST(IPlugAPIBase, TimerDeliversQueuedChangesInOrderThenIdles)
{
  ScopedRunLoop scoped;
  RecordingPlugin plugin;
  plugin.StartTimer();
  plugin.SendParameterValueFromAPI(0, 6.0, false);
  plugin.SendParameterValueFromAPI(2, 0.5, true); // queued as its plain value
  plugin.SendParameterValueFromAPI(7, 1.0, false); // no such parameter: dropped
  scoped.loop.FireAll();
  // Normalized 0.5 on Mix's 0..100 range arrives as 50, without the " n" mark.
  const std::vector<std::string> expected{"delegate 0 6.000000", "delegate 2 50.000000", "idle"};
  EXPECT_EQ(plugin.mEvents, expected);
  plugin.mEvents.clear();
  // The first tick emptied the queue, so this one has nothing left to deliver.
  scoped.loop.FireAll();
  EXPECT_EQ(plugin.mEvents, std::vector<std::string>{"idle"});
}

TEST(IPlugAPIBase, FullParameterQueueDropsNewChanges)
{
  ScopedRunLoop scoped;
  RecordingPlugin plugin;
  plugin.StartTimer();
  for (int i = 0; i < IPlugAPIBase::kParamChangeQueueSize + 10; ++i)
    plugin.SendParameterValueFromAPI(2, i, false);
  scoped.loop.FireAll();
  // 512 delivered changes plus one idle. The earliest values, 0 to 511, survive and the later ones
  // are dropped; 511 also shows that the queue does not clamp to Mix's maximum of 100.
  ASSERT_EQ(plugin.mEvents.size(), 513u);
  EXPECT_EQ(plugin.mEvents[511], "delegate 2 511.000000");
  EXPECT_EQ(plugin.mEvents.back(), "idle");
}

TEST(IPlugAPIBase, ChangeFromUIStoresInformsHostThenNotifies)
{
  RecordingPlugin plugin;
  plugin.SendParameterValueFromUI(0, 0.75);
  // 0.75 of the range -20..20 is -20 + 0.75 * 40 = 10, while the host is told the normalized
  // value.
  EXPECT_EQ(plugin.GetParam(0)->Value(), 10.0);
  EXPECT_EQ(plugin.mEvents, std::vector<std::string>{"host 0 0.750000"});
  ASSERT_EQ(plugin.mChanges.size(), 1u);
  EXPECT_EQ(plugin.mChanges[0].idx, 0);
  plugin.SendParameterValueFromUI(3, 0.5); // out of range: nothing
  EXPECT_EQ(plugin.mChanges.size(), 1u);
}

TEST(IPluginBase, SerializeParamsWritesEveryValueInIndexOrder)
{
  RecordingPlugin plugin;
  plugin.GetParam(0)->Set(-3.5);
  IByteChunk chunk;
  EXPECT_TRUE(plugin.SerializeParams(chunk));
  ASSERT_EQ(chunk.Size(), 24);
  double values[3];
  for (int i = 0; i < 3; ++i)
    chunk.Get(&values[i], 8 * i);
  EXPECT_EQ(values[0], -3.5);
  EXPECT_EQ(values[1], 1.0);
  EXPECT_EQ(values[2], 100.0);
}

TEST(IPluginBase, UnserializeParamsStoresAllThenResetsEveryIndex)
{
  RecordingPlugin plugin;
  const IByteChunk chunk = ChunkOf({99.0, 0.4, 50.5});
  EXPECT_EQ(plugin.UnserializeParams(chunk, 0), 24);
  // 99 is clamped to Gain's maximum of 20, 0.4 rounds to 0 for the integer, and 50.5 stays
  // although Mix has a step of 1.
  const std::vector<double> restored{20.0, 0.0, 50.5};
  ASSERT_EQ(plugin.mChanges.size(), 3u);
  for (int i = 0; i < 3; ++i)
  {
    EXPECT_EQ(plugin.mChanges[i].idx, i);
    // Storing and notifying in one loop would fail here, as the first call would still see the
    // defaults of indices 1 and 2.
    EXPECT_EQ(plugin.mChanges[i].values, restored) << "call " << i << " saw a value not yet restored";
  }
}

TEST(IPluginBase, UnserializeParamsStopsAtTheFirstIncompleteValue)
{
  struct Case
  {
    int length;
    int startPos;
    int result;
    std::vector<double> values;
  };
  // With 23 bytes two whole doubles fit, so Gain and Switch are stored and Mix keeps 100. Starting
  // at 8 reads 0.0 into Gain and 7.0, clamped to 1, into Switch, which happen to equal the
  // defaults. At 32 bytes the fourth double is ignored and the result is still 24.
  const Case cases[] = {
    {24, 0, 24, {5.0, 0.0, 7.0}},   {23, 0, -1, {5.0, 0.0, 100.0}}, {8, 0, -1, {5.0, 1.0, 100.0}},
    {0, 0, -1, {0.0, 1.0, 100.0}},  {24, -1, -1, {0.0, 1.0, 100.0}}, {24, 8, -1, {0.0, 1.0, 100.0}},
    {32, 0, 24, {5.0, 0.0, 7.0}},
  };
  for (const Case& c : cases)
  {
    RecordingPlugin plugin;
    IByteChunk chunk = ChunkOf({5.0, 0.0, 7.0, 1.0});
    chunk.Resize(c.length);
    EXPECT_EQ(plugin.UnserializeParams(chunk, c.startPos), c.result) << "length " << c.length;
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(plugin.GetParam(i)->Value(), c.values[i]) << "length " << c.length << " index " << i;
    EXPECT_EQ(plugin.mChanges.size(), 3u) << "every index is reset, whatever was read";
  }
}

TEST(IEditorDelegate, RestoreSendsEveryNormalizedValueToTheEditor)
{
  RecordingPlugin plugin;
  plugin.OnRestoreState();
  // The defaults normalize to 0.5 (0 dB in -20..20), 1 and 1. They arrive without a timer tick, so
  // this path does not use the queue.
  const std::vector<std::string> expected{"delegate 0 0.500000 n", "delegate 1 1.000000 n", "delegate 2 1.000000 n"};
  EXPECT_EQ(plugin.mEvents, expected);
}
