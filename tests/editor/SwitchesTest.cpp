// The four switches: the meter face and the bypass switch share kBypass, the oversampling
// switch shows its state in the bubble, the side-chain switch shows none.

#include "tests/editor/EditorFixture.h"
#include "tests/support/VarnelInspector.h"

using namespace iplug::igraphics;

namespace {
constexpr size_t kMeterFace = 0, kBypassSwitch = 6, kExtSwitch = 7, kOverSwitch = 8, kNeedle = 9;
}

TEST_F(EditorTest, BothBypassSwitchesToggleBypassAndShowTheSameFrame)
{
  Open();
  const VarnelInspector inspect(*mPlug);
  // The needle lies over the middle of the meter face and takes the presses there; the face
  // answers on the ring around it.
  const IRECT face = Row(kMeterFace)->GetRECT();
  const float faceX = face.L + 4.f, faceY = face.MH();
  ASSERT_FALSE(Row(kNeedle)->GetRECT().Contains(faceX, faceY));

  struct Step
  {
    size_t pressed;
    double bypass;
  };
  for (const Step step : {Step{kMeterFace, 0.0}, Step{kMeterFace, 1.0}, Step{kBypassSwitch, 0.0},
                          Step{kBypassSwitch, 1.0}, Step{kBypassSwitch, 0.0}, Step{kMeterFace, 1.0}})
  {
    SCOPED_TRACE(step.pressed);
    if (step.pressed == kMeterFace)
      ClickAt(faceX, faceY);
    else
      Click(Row(step.pressed));
    EXPECT_EQ(Param(kBypass), step.bypass);
    EXPECT_EQ(inspect.mEngaged.load(), static_cast<int>(step.bypass));
    EXPECT_EQ(Frame(kMeterFace), static_cast<int>(step.bypass));
    EXPECT_EQ(Frame(kBypassSwitch), static_cast<int>(step.bypass));

    // The host follows the editor's request with its own update: nothing may flip back.
    ASSERT_EQ(mHost.mRequests.size(), 1u);
    EXPECT_EQ(mHost.mRequests[0].first, "8");
    mHost.Answer();
    RunIdleTimer();
    EXPECT_EQ(Param(kBypass), step.bypass);
    EXPECT_EQ(Frame(kMeterFace), static_cast<int>(step.bypass));
    EXPECT_EQ(Frame(kBypassSwitch), static_cast<int>(step.bypass));
  }
  EXPECT_FALSE(UI()->GetBubbleControl()->IsVisible());
}

TEST_F(EditorTest, HostChangeOfBypassMovesBothSwitches)
{
  Open();
  mPlug->UpdateParameterNormalizedValue("8", 0.0);
  RunIdleTimer();
  EXPECT_EQ(Frame(kMeterFace), 0);
  EXPECT_EQ(Frame(kBypassSwitch), 0);
  EXPECT_FALSE(UI()->GetBubbleControl()->IsVisible());
}

TEST_F(EditorTest, OversamplingSwitchShowsItsStateInTheBubble)
{
  Open();
  IBubbleControl* bubble = UI()->GetBubbleControl();
  for (const char* expected : {"Oversampling On", "Oversampling Off", "Oversampling On"})
  {
    Click(Row(kOverSwitch));
    EXPECT_TRUE(bubble->IsVisible());
    EXPECT_EQ(bubble->GetText(), expected);
    EXPECT_EQ(bubble->GetCaller(), Row(kOverSwitch));
  }
  EXPECT_EQ(Param(kOversampling), 1.0);
  EXPECT_EQ(VarnelInspector(*mPlug).mOversampling.load().factor, 2);
}

TEST_F(EditorTest, SidechainSwitchChangesTheSourceWithoutABubble)
{
  Open();
  const VarnelInspector inspect(*mPlug);
  Click(Row(kExtSwitch));
  EXPECT_TRUE(mHost.mRequests.empty()); // no host parameter behind it
  EXPECT_EQ(Param(kExtSidechain), 1.0);
  EXPECT_EQ(inspect.mExtSidechain.load(), 1);
  EXPECT_EQ(Frame(kExtSwitch), 1);
  EXPECT_FALSE(UI()->GetBubbleControl()->IsVisible());

  Click(Row(kExtSwitch));
  EXPECT_EQ(Param(kExtSidechain), 0.0);
  EXPECT_EQ(inspect.mExtSidechain.load(), 0);
  EXPECT_EQ(Frame(kExtSwitch), 0);
}
