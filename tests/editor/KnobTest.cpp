// Knobs: a drag shows the new value in the bubble above the knob at every step; a press
// alone and a change from the host show none.

#include "tests/editor/EditorFixture.h"

using namespace iplug::igraphics;

namespace {
constexpr size_t kOutputGainKnob = 3;
}

TEST_F(EditorTest, OutputGainDragShowsEachValueAboveTheKnob)
{
  Open();
  IControl* knob = Row(kOutputGainKnob);
  IBubbleControl* bubble = UI()->GetBubbleControl();
  const IRECT r = knob->GetRECT();
  const float x = r.MW(), y = r.MH();

  Press(x, y);
  EXPECT_FALSE(bubble->IsVisible());

  // Four knob heights cover the whole 40 dB; one tenth of a height is 1 dB.
  const float step = r.H() / 10.f;
  struct Step
  {
    float dy;
    const char* text;
  };
  float pointer = y;
  for (const Step s : {Step{-step, "1.0 dB"}, Step{-step, "2.0 dB"}, Step{3 * step, "-1.0 dB"}})
  {
    pointer += s.dy;
    MoveTo(x, pointer);
    EXPECT_TRUE(bubble->IsVisible());
    EXPECT_EQ(bubble->GetText(), s.text);
  }
  Release(x, pointer);
  EXPECT_DOUBLE_EQ(Param(kOutputGain), -1.0);

  // Above the knob, centred on it, pointing down at it.
  EXPECT_EQ(bubble->GetCaller(), knob);
  EXPECT_FLOAT_EQ(bubble->GetBubbleBounds().MW(), r.MW());
  EXPECT_LE(bubble->GetBubbleBounds().B, r.T);
  EXPECT_EQ(bubble->GetArrowDirection(), IBubbleControl::EArrowDir::Down);
  EXPECT_GE(bubble->GetContentBounds().W(), 50.f);
  EXPECT_GE(bubble->GetContentBounds().H(), 20.f);
}

TEST_F(EditorTest, HostChangeMovesAKnobWithoutABubble)
{
  Open();
  mPlug->UpdateParameterNormalizedValue("3", 1.0); // Output Gain, host parameter 3
  RunIdleTimer();
  EXPECT_EQ(Frame(kOutputGainKnob), 90);
  EXPECT_EQ(Param(kOutputGain), 20.0);
  EXPECT_FALSE(UI()->GetBubbleControl()->IsVisible());
}
