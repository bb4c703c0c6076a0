// The needle follows the meter readings that OnIdle hands over, without storing them.

#include "tests/editor/EditorFixture.h"
#include "tests/support/VarnelInspector.h"

namespace {
constexpr size_t kNeedle = 9;
}

// A reading picks frame reading * 90, so 0.5 gives 45; readings outside 0..1 stop at the end
// frames, 1.7 at 90 and -0.3 at 0.
TEST_F(EditorTest, NeedleShowsTheReadingsDeliveredThroughOnIdle)
{
  Open();
  VarnelInspector inspect(*mPlug);
  struct Case
  {
    double reading;
    int frame;
  };
  for (const Case c : {Case{0.5, 45}, Case{1.0, 90}, Case{0.0, 0}, Case{1.7, 90}, Case{-0.3, 0}})
  {
    SCOPED_TRACE(c.reading);
    ASSERT_TRUE(inspect.mMeterQueue.Push(iplug::ParamTuple{kMeter, c.reading}));
    RunIdleTimer();
    EXPECT_EQ(Frame(kNeedle), c.frame);
  }
  EXPECT_EQ(Param(kMeter), 0.0);
}

TEST_F(EditorTest, NeedleEndsOnTheNewestOfSeveralReadings)
{
  Open();
  VarnelInspector inspect(*mPlug);
  // The newest reading is neither the largest nor the smallest, so frame 45 cannot come from a
  // peak (81) or a minimum (18).
  for (double reading : {0.2, 0.9, 0.5})
    inspect.mMeterQueue.Push(iplug::ParamTuple{kMeter, reading});
  RunIdleTimer();
  EXPECT_EQ(Frame(kNeedle), 45);
}
