// The value bubble: text, placement, minimum content size and its timing on a test clock.

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/igraphics/IBKnobControl.h"
#include "platform/igraphics/IBubbleControl.h"

namespace igtest {
namespace {

// Drives the value bubble through ShowBubbleControl and checks where it sits, what it says and how
// long it stays. The fixture opens a test editor and replaces its clock with the member now, so
// time passes only when a test moves it. Advance or a direct assignment moves now, and OnTimer
// then lets the bubble catch up; a new time without a tick changes no state. The timing tests
// count from the moment of the first request: fade-in until 200 ms, checks from 1200 ms on, then a
// 200 ms fade-out.
class BubbleTest : public OpenEditorTest
{
protected:
  void SetUp() override
  {
    // A failed opening leaves SetUp here, before g is used, and GoogleTest then skips the test
    // body.
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    g->SetClock([this] { return now; });
    bubble = g->GetBubbleControl();
    knob = g->GetControl(1);
  }
  void Advance(double ms)
  {
    // The redraw timer runs at about 60 Hz.
    for (double end = now + ms; now < end;)
    {
      // The last step is cut to end, so now lands exactly on the requested time. Advance(100)
      // therefore ends at 100 ms, not at some multiple of 16.67 ms, and tests can compare now for
      // equality.
      now = std::min(end, now + 1000.0 / 60.0);
      g->OnTimer();
    }
  }

  IBubbleControl* bubble = nullptr;
  IControl* knob = nullptr;
  double now = 1000.0;
};

TEST_F(BubbleTest, VerticalBubbleSitsAboveOrBelowTheControl)
{
  ASSERT_NE(bubble, nullptr);
  // Room above: lower edge at the anchor, centred on it, pointing down.
  g->ShowBubbleControl(knob, knob->GetRECT().MW(), knob->GetRECT().T, "0.0 dB", EDirection::Vertical, IRECT(0, 0, 50, 20));
  EXPECT_EQ(bubble->GetText(), "0.0 dB");
  EXPECT_EQ(bubble->GetArrowDirection(), IBubbleControl::EArrowDir::Down);
  EXPECT_EQ(bubble->GetBubbleBounds().B, knob->GetRECT().T);
  EXPECT_FLOAT_EQ(bubble->GetBubbleBounds().MW(), knob->GetRECT().MW());
  // The minimum content size wins over a short text.
  EXPECT_EQ(bubble->GetContentBounds().W(), 50.f);
  EXPECT_EQ(bubble->GetContentBounds().H(), 20.f);

  // No room above a control at the top edge: upper edge at the control's bottom, pointing up.
  IControl* top = g->AttachControl(new IBKnobControl(200, 5, g->LoadBitmap(resources.knob.c_str(), 91), kGain));
  // The control starts at y = 5, so a content 20 high cannot fit above it. The anchor passed is
  // still the top edge; the bubble finds the bottom edge from the control itself.
  g->ShowBubbleControl(top, top->GetRECT().MW(), top->GetRECT().T, "1.0 dB", EDirection::Vertical, IRECT(0, 0, 50, 20));
  EXPECT_EQ(bubble->GetArrowDirection(), IBubbleControl::EArrowDir::Up);
  EXPECT_EQ(bubble->GetBubbleBounds().T, top->GetRECT().B);
  EXPECT_EQ(bubble->GetText(), "1.0 dB");
}

TEST_F(BubbleTest, HorizontalBubbleSitsRightOrLeft)
{
  g->ShowBubbleControl(knob, knob->GetRECT().R, knob->GetRECT().MH(), "x", EDirection::Horizontal, IRECT(0, 0, 50, 20));
  EXPECT_EQ(bubble->GetArrowDirection(), IBubbleControl::EArrowDir::Left);
  EXPECT_EQ(bubble->GetBubbleBounds().L, knob->GetRECT().R);
  EXPECT_FLOAT_EQ(bubble->GetBubbleBounds().MH(), knob->GetRECT().MH());

  // The knob is 40 wide, so its right edge is at 710 of 718 and 50 points of content do not fit
  // beside it. The bubble moves to the left edge although the call passes the right one.
  IControl* right = g->AttachControl(new IBKnobControl(670, 100, g->LoadBitmap(resources.knob.c_str(), 91), kGain));
  g->ShowBubbleControl(right, right->GetRECT().R, right->GetRECT().MH(), "x", EDirection::Horizontal, IRECT(0, 0, 50, 20));
  EXPECT_EQ(bubble->GetArrowDirection(), IBubbleControl::EArrowDir::Right);
  EXPECT_EQ(bubble->GetBubbleBounds().R, right->GetRECT().L);
}

TEST_F(BubbleTest, LongTextWidensTheContent)
{
  const char* text = "a text far wider than fifty points";
  IRECT extent;
  g->MeasureText(bubble->GetTextStyle(), text, extent);
  // Guards the premise: a text narrower than the minimum would make the width check below prove
  // nothing about widening.
  ASSERT_GT(extent.W(), 50.f);
  g->ShowBubbleControl(knob, 300, 150, text, EDirection::Vertical, IRECT(0, 0, 50, 20));
  EXPECT_EQ(bubble->GetContentBounds().W(), extent.W());
  // Width and height are limited separately, so a text can exceed the minimum width and still get
  // the minimum height of 20.
  EXPECT_EQ(bubble->GetContentBounds().H(), std::max(20.f, extent.H()));
}

TEST_F(BubbleTest, TextInAFontNotLoadedUsesASystemFont)
{
  bool anyFallback = false;
  for (const char* path : kFallbackFontFiles)
    anyFallback = anyFallback || std::filesystem::exists(path);
  // Without one of the fallback files there is nothing to measure with, so the test is skipped
  // instead of failing on such a machine.
  if (!anyFallback)
    GTEST_SKIP() << "no fallback font installed";
  IText missing = DEFAULT_TEXT;
  missing.mFont = "Never-Loaded";
  IRECT extent;
  EXPECT_GT(g->MeasureText(missing, "0.0 dB", extent), 10.f);
  EXPECT_GT(extent.H(), 10.f);
}

TEST_F(BubbleTest, FadesInStaysAndFadesOut)
{
  g->ShowBubbleControl(knob, 120, 100, "x", EDirection::Vertical, IRECT(0, 0, 50, 20));
  const double shown = now;
  EXPECT_EQ(bubble->GetState(), IBubbleControl::EState::FadingIn);
  Advance(100);
  // Half of the 200 ms fade gives half of the full opacity: 0.95 * 100 / 200 = 0.475.
  EXPECT_NEAR(bubble->GetOpacity(), 0.475f, 1e-4);
  Advance(100);
  EXPECT_EQ(bubble->GetOpacity(), 0.95f);
  // This ends at 1199 ms, one millisecond before the first check, so the bubble must still be at
  // full opacity.
  Advance(999);
  EXPECT_TRUE(bubble->IsVisible());
  EXPECT_EQ(bubble->GetOpacity(), 0.95f);
  // Nobody holds the mouse: the first check at 1200 ms starts the fade.
  now = shown + 1200.0;
  g->OnTimer();
  EXPECT_EQ(bubble->GetState(), IBubbleControl::EState::FadingOut);
  now = shown + 1300.0;
  g->OnTimer();
  EXPECT_NEAR(bubble->GetOpacity(), 0.475f, 1e-4);
  now = shown + 1400.0;
  g->OnTimer();
  EXPECT_FALSE(bubble->IsVisible());
}

TEST_F(BubbleTest, StaysWhileTheControlHoldsTheMouse)
{
  const float x = knob->GetRECT().MW(), y = knob->GetRECT().MH();
  // The press makes the knob hold the mouse; the checks from 1200 ms on then keep the bubble
  // instead of fading it.
  g->OnMouseDown(x, y, IMouseMod(true));
  g->ShowBubbleControl(knob, 120, 100, "x", EDirection::Vertical, IRECT(0, 0, 50, 20));
  const double shown = now;
  Advance(3000);
  EXPECT_TRUE(bubble->IsVisible());
  EXPECT_EQ(bubble->GetOpacity(), 0.95f);
  ASSERT_EQ(now, shown + 3000.0);
  g->OnMouseUp(x, y, IMouseMod(true));
  // The next check comes within 200 ms and the fade takes 200 ms more.
  Advance(199);
  EXPECT_EQ(bubble->GetState(), IBubbleControl::EState::Checking);
  // The tick at 3200 ms is the first check after the release, so the fade starts here and is over
  // at 3400 ms.
  Advance(1);
  EXPECT_EQ(bubble->GetState(), IBubbleControl::EState::FadingOut);
  Advance(200);
  EXPECT_FALSE(bubble->IsVisible());
}

TEST_F(BubbleTest, RequestWhileVisibleKeepsTheTiming)
{
  g->ShowBubbleControl(knob, 120, 100, "first", EDirection::Vertical, IRECT(0, 0, 50, 20));
  const double shown = now;
  Advance(1250); // fading out now
  ASSERT_EQ(bubble->GetState(), IBubbleControl::EState::FadingOut);
  // At 1250 ms the fade-out is 50 ms old. The request replaces text and place but does not restart
  // the clock, so the bubble still disappears at 1400 ms after the first request.
  g->ShowBubbleControl(knob, 300, 150, "second", EDirection::Vertical, IRECT(0, 0, 50, 20));
  EXPECT_EQ(bubble->GetText(), "second");
  EXPECT_EQ(bubble->GetState(), IBubbleControl::EState::FadingOut);
  EXPECT_EQ(bubble->GetBubbleBounds().B, 150.f);
  now = shown + 1400.0;
  g->OnTimer();
  EXPECT_FALSE(bubble->IsVisible());
  // Hidden again: a new request starts a new fade-in.
  g->ShowBubbleControl(knob, 300, 150, "third", EDirection::Vertical, IRECT(0, 0, 50, 20));
  EXPECT_EQ(bubble->GetState(), IBubbleControl::EState::FadingIn);
}

TEST_F(BubbleTest, KnobActionShowsTheNewValueEveryDragStep)
{
  // The action reads the parameter, not the control's value, so the parameter has to be updated
  // before the action runs; otherwise the text would lag one drag step behind.
  knob->SetActionFunction([](IControl* c) {
    WDL_String text;
    c->GetParam()->GetDisplayWithLabel(text, true);
    c->GetUI()->ShowBubbleControl(c, c->GetRECT().MW(), c->GetRECT().T, text.Get(), EDirection::Vertical, IRECT(0, 0, 50, 20));
  });
  const float x = knob->GetRECT().MW(), y = knob->GetRECT().MH();
  g->OnMouseDown(x, y, IMouseMod(true));
  g->OnMouseUp(x, y, IMouseMod(true));
  EXPECT_FALSE(bubble->IsVisible()); // a click without motion shows nothing
  g->OnMouseDown(x, y, IMouseMod(true));
  // A full sweep takes four knob heights, 160 points, so 1.6 points are 0.01. The gain spans 40 dB
  // from -20 to 20 and starts at 0 dB, which gives 0.4 dB.
  g->OnMouseMove(x, y - 1.6f, IMouseMod(true)); // 0.01 of the range: 0.4 dB
  EXPECT_TRUE(bubble->IsVisible());
  EXPECT_EQ(bubble->GetText(), "0.4 dB");
  g->OnMouseMove(x, y - 3.2f, IMouseMod(true));
  EXPECT_EQ(bubble->GetText(), "0.8 dB");
  g->OnMouseUp(x, y - 3.2f, IMouseMod(true));
  // A change from the host moves the knob but shows nothing new.
  delegate.SendParameterValueFromDelegate(kGain, 10.0, false);
  EXPECT_EQ(bubble->GetText(), "0.8 dB");
}

} // namespace
} // namespace igtest
