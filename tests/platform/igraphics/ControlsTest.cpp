// Drawing and pointer behaviour of the bitmap controls on an offscreen editor.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TestSupport.h"
#include "platform/igraphics/IBKnobControl.h"
#include "platform/igraphics/IBSwitchControl.h"
#include "platform/igraphics/IBitmapControl.h"
#include "platform/igraphics/IBubbleControl.h"
#include "platform/igraphics/ICornerResizerControl.h"
#include "platform/iplug/IParam.h"

namespace igtest {
namespace {

// Sends pointer events and host values to the bitmap controls of an offscreen editor and checks
// values, parameters and drawn pixels. The fixture takes the controls by their index in the layout
// and records in actions the value of a control whenever its action runs. Pointer input goes
// through the editor to the control under it, changes the value, reaches the parameter and runs
// the action; values from the delegate move the controls without an action. Pixel checks need a
// redraw first, since the back buffer keeps the last drawn frame.
class ControlsTest : public OpenEditorTest
{
protected:
  void SetUp() override
  {
    // The recorder stores the value at the time of the action, so the length of actions tells how
    // many actions ran.
    ASSERT_NO_FATAL_FAILURE(OpenEditor([this](IControl* c) { actions.push_back(c->GetValue()); }));
    // The casts are unchecked, so the indices must follow the layout's attachment order: knob at
    // 1, the two switches at 2 and 3, needle at 4.
    knob = static_cast<IBKnobControl*>(g->GetControl(1));
    switchA = static_cast<IBSwitchControl*>(g->GetControl(2));
    switchB = static_cast<IBSwitchControl*>(g->GetControl(3));
    needle = static_cast<IBitmapControl*>(g->GetControl(4));
  }
  uint32_t FramePixel(const IControl& c)
  {
    // Redraws before reading, so a value set just before the call is already in the pixel. The
    // centre is compared with the colour that belongs to the expected frame.
    g->Draw();
    return PixelAt(g->GetBackBuffer(), static_cast<int>(c.GetRECT().MW()), static_cast<int>(c.GetRECT().MH()));
  }

  IBKnobControl* knob = nullptr;
  IBSwitchControl* switchA = nullptr;
  IBSwitchControl* switchB = nullptr;
  IBitmapControl* needle = nullptr;
  std::vector<double> actions;
};

TEST_F(ControlsTest, FrameRuleOnNinetyOneFrames)
{
  struct Case
  {
    double value;
    int frame;
  };
  // The frame is the value times 90, rounded to the nearest: 0.0055 * 90 = 0.495 gives 0 and
  // 0.0056 * 90 = 0.504 gives 1. Values out of range go to the end frames, and NaN goes to frame
  // 0.
  const Case cases[] = {{0.0, 0}, {0.5, 45}, {1.0, 90}, {0.0055, 0}, {0.0056, 1}, {-1.0, 0}, {2.0, 90},
                        {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const Case& c : cases)
  {
    EXPECT_EQ(IBitmapControl::FrameForValue(91, c.value), c.frame) << c.value;
    delegate.SendParameterValueFromDelegate(kMeter, c.value, true);
    EXPECT_EQ(needle->GetFrame(), c.frame) << c.value;
    EXPECT_EQ(FramePixel(*needle), FrameColor(c.frame)) << c.value;
  }
  EXPECT_TRUE(actions.empty()); // values from outside run no action
}

TEST_F(ControlsTest, ControlRectangleIsOneFrameAtItsPosition)
{
  EXPECT_EQ(knob->GetRECT(), IRECT(kKnobX, kKnobY, kKnobX + 40, kKnobY + 40));
  EXPECT_EQ(needle->GetRECT(), IRECT(kNeedleX, kNeedleY, kNeedleX + 50, kNeedleY + 30));
  EXPECT_EQ(g->GetBackgroundControl()->GetRECT(), IRECT(0, 0, 718, 271));
  // Background, knob, two switches and needle. The bubble and the corner resizer are reached
  // through their own getters and do not count here.
  EXPECT_EQ(g->NControls(), 5);
}

TEST_F(ControlsTest, KnobDragFollowsGearing)
{
  const float x = knob->GetRECT().MW(), y = knob->GetRECT().MH();
  g->OnMouseDown(x, y, IMouseMod(true));
  EXPECT_TRUE(g->IsCursorHidden());
  EXPECT_TRUE(actions.empty()); // a press alone shows nothing
  // Four knob heights upwards from the middle value: 0.5 -> 1, and further stays at 1.
  g->OnMouseMove(x, y - 80.f, IMouseMod(true));
  EXPECT_EQ(knob->GetValue(), 1.0);
  // The 120 points beyond the stop are not stored up. Each move counts from the previous pointer
  // position, so the way back starts to lower the value at once.
  g->OnMouseMove(x, y - 200.f, IMouseMod(true));
  EXPECT_EQ(knob->GetValue(), 1.0);
  // Back down one knob height: 1 - 40/(40*4) = 0.75; with Shift ten times finer.
  g->OnMouseMove(x, y - 160.f, IMouseMod(true));
  EXPECT_EQ(knob->GetValue(), 0.75);
  // 40 points down are 0.25 at normal speed and 0.025 with Shift. Control in the next move gives
  // the same fine step.
  g->OnMouseMove(x, y - 120.f, IMouseMod(true, false, true));
  EXPECT_DOUBLE_EQ(knob->GetValue(), 0.725);
  g->OnMouseMove(x, y - 80.f, IMouseMod(true, false, false, true));
  EXPECT_DOUBLE_EQ(knob->GetValue(), 0.7);
  // Sideways motion changes nothing and runs no action.
  const size_t before = actions.size();
  g->OnMouseMove(x + 30.f, y - 80.f, IMouseMod(true));
  EXPECT_EQ(actions.size(), before);
  g->OnMouseUp(x + 30.f, y - 80.f, IMouseMod(true));
  EXPECT_FALSE(g->IsCursorHidden());

  ASSERT_EQ(actions.size(), 5u); // one per drag step, also at the end stop
  ASSERT_FALSE(delegate.mFromUI.empty());
  EXPECT_EQ(delegate.mFromUI.back().first, kGain);
  EXPECT_DOUBLE_EQ(delegate.mFromUI.back().second, 0.7);
  // The parameter follows the control: 0.7 of the range from -20 to 20 is -20 + 0.7 * 40 = 8.
  EXPECT_DOUBLE_EQ(delegate.GetParam(kGain)->Value(), 8.0);
}

TEST_F(ControlsTest, KnobFullSweepFromZero)
{
  delegate.SendParameterValueFromDelegate(kGain, -20.0, false);
  ASSERT_EQ(knob->GetValue(), 0.0);
  const float x = knob->GetRECT().MW(), y = knob->GetRECT().MH();
  g->OnMouseDown(x, y, IMouseMod(true));
  g->OnMouseMove(x, y - 160.f, IMouseMod(true));
  EXPECT_EQ(knob->GetValue(), 1.0);
  g->OnMouseUp(x, y - 160.f, IMouseMod(true));

  // Back to zero between the two drags, so the second one also measures a whole sweep: the same
  // 160 points with Shift give a tenth of the range.
  delegate.SendParameterValueFromDelegate(kGain, -20.0, false);
  g->OnMouseDown(x, y, IMouseMod(true, false, true));
  g->OnMouseMove(x, y - 160.f, IMouseMod(true, false, true));
  EXPECT_DOUBLE_EQ(knob->GetValue(), 0.1);
  g->OnMouseUp(x, y - 160.f, IMouseMod(true));
}

TEST_F(ControlsTest, KnobWheelSteps)
{
  const float x = knob->GetRECT().MW(), y = knob->GetRECT().MH();
  // One wheel step is 0.01, and 0.001 with Shift or Control. The amount multiplies it, so -2 with
  // Control takes off 0.002.
  g->OnMouseWheel(x, y, IMouseMod(), 1.f);
  EXPECT_DOUBLE_EQ(knob->GetValue(), 0.51);
  g->OnMouseWheel(x, y, IMouseMod(false, false, true), -1.f);
  EXPECT_DOUBLE_EQ(knob->GetValue(), 0.509);
  g->OnMouseWheel(x, y, IMouseMod(false, false, false, true), -2.f);
  EXPECT_DOUBLE_EQ(knob->GetValue(), 0.507);
  EXPECT_EQ(actions.size(), 3u);
  // Outside every control but the background the wheel does nothing.
  g->OnMouseWheel(10.f, 10.f, IMouseMod(), 1.f);
  EXPECT_EQ(actions.size(), 3u);
}

TEST_F(ControlsTest, SwitchTogglesAndMovesItsPeer)
{
  const float x = switchA->GetRECT().MW(), y = switchA->GetRECT().MH();
  // Every press toggles, whichever button; the middle one sets neither flag.
  struct Press
  {
    const char* button;
    IMouseMod mod;
    double expected;
  };
  // Both switches start at 0, and the expected values alternate from press to press. The odd
  // number of presses leaves them at 1, so the host's 0 further down is a real change.
  const Press presses[] = {
    {"left", IMouseMod(true), 1.0},          {"left", IMouseMod(true), 0.0},
    {"left", IMouseMod(true), 1.0},          {"right", IMouseMod(false, true), 0.0},
    {"right", IMouseMod(false, true), 1.0},  {"middle", IMouseMod(), 0.0},
    {"middle", IMouseMod(), 1.0},            {"right with Shift", IMouseMod(false, true, true), 0.0},
    {"left with Control", IMouseMod(true, false, false, true), 1.0},
  };
  for (const Press& p : presses)
  {
    g->OnMouseDown(x, y, p.mod);
    g->OnMouseUp(x, y, p.mod);
    EXPECT_EQ(switchA->GetValue(), p.expected) << p.button;
    // Only switchA is pressed. The other one follows because both are bound to kSwitch, and the
    // pixel check shows that it is redrawn too.
    EXPECT_EQ(switchB->GetValue(), p.expected) << p.button;
    EXPECT_EQ(delegate.GetParam(kSwitch)->Value(), p.expected) << p.button;
    EXPECT_EQ(FramePixel(*switchB), FrameColor(static_cast<int>(p.expected))) << p.button;
    EXPECT_EQ(g->GetTextEntryControl(), nullptr) << p.button; // no prompt on a switch press
  }
  // A change from the host moves both, without an action or a change sent back.
  const size_t sent = delegate.mFromUI.size();
  delegate.SendParameterValueFromDelegate(kSwitch, 0.0, true);
  EXPECT_EQ(switchA->GetValue(), 0.0);
  EXPECT_EQ(switchB->GetValue(), 0.0);
  EXPECT_EQ(delegate.mFromUI.size(), sent);
}

TEST_F(ControlsTest, SwitchStepsThroughMoreFrames)
{
  IBitmap strip = g->LoadBitmap(resources.needle.c_str(), 3, false, 0); // three frames of 30 px
  // Without a parameter the value lives in the control alone, so stepping is tested apart from any
  // parameter rounding.
  auto* three = static_cast<IBSwitchControl*>(g->AttachControl(new IBSwitchControl(10, 10, strip, kNoParameter)));
  std::vector<double> seen;
  for (int i = 0; i < 4; ++i)
  {
    g->OnMouseDown(15, 15, IMouseMod(true));
    seen.push_back(three->GetValue());
  }
  // Three frames lie 1 / (3 - 1) = 0.5 apart. A press at the last frame wraps to 0 instead of
  // stopping there.
  EXPECT_EQ(seen, (std::vector<double>{0.5, 1.0, 0.0, 0.5}));
}

TEST_F(ControlsTest, DrawingFollowsListOrderWithBubbleOnTop)
{
  // Background first, then the controls in attachment order.
  EXPECT_EQ(PixelAt((g->Draw(), g->GetBackBuffer()), 5, 5), kBackgroundColor);
  IBitmap strip = g->LoadBitmap(resources.knob.c_str(), 91, false, 0);
  // Shifted by half a knob, the strip covers only the knob's lower right quarter. Offset 10 then
  // hits the knob alone and offset 30 hits both, where the later control must win.
  auto* over = g->AttachControl(new IBitmapControl(kKnobX + 20, kKnobY + 20, strip, kNoParameter));
  over->SetValue(1.0);
  knob->SetValue(0.0);
  g->Draw();
  EXPECT_EQ(PixelAt(g->GetBackBuffer(), static_cast<int>(kKnobX + 10), static_cast<int>(kKnobY + 10)), FrameColor(0));
  EXPECT_EQ(PixelAt(g->GetBackBuffer(), static_cast<int>(kKnobX + 30), static_cast<int>(kKnobY + 30)), FrameColor(90));
  // The pointer goes to the last control containing it.
  EXPECT_EQ(g->GetMouseControl(kKnobX + 30, kKnobY + 30), over);
  EXPECT_EQ(g->GetMouseControl(kKnobX + 10, kKnobY + 10), knob);

  double now = 0.0;
  g->SetClock([&now] { return now; });
  g->ShowBubbleControl(over, kKnobX + 40, kKnobY + 60, "x", EDirection::Vertical, IRECT(0, 0, 50, 20));
  // 500 ms is past the 200 ms fade-in and before the first check at 1200 ms, so the bubble has its
  // full opacity.
  now = 500.0;
  // No Draw follows, so the tick itself has to bring the bubble into the back buffer.
  g->OnTimer();
  const IRECT content = g->GetBubbleControl()->GetContentBounds();
  const uint32_t inBubble = PixelAt(g->GetBackBuffer(), static_cast<int>(content.L + 2), static_cast<int>(content.T + 2));
  // Nearly white over the dark strip.
  EXPECT_GT((inBubble >> 16) & 255u, 0xe0u);
  EXPECT_GT((inBubble >> 8) & 255u, 0xe0u);
  EXPECT_GT(inBubble & 255u, 0xe0u);
}

TEST_F(ControlsTest, MissingBitmapGivesEmptyControlThatDrawsNothing)
{
  IBitmap missing = g->LoadBitmap(resources.dir.File("absent.png").c_str(), 91, false, 0);
  EXPECT_EQ(missing.N(), 0);
  EXPECT_FALSE(missing.IsValid());
  auto* empty = g->AttachControl(new IBKnobControl(5, 5, missing, kGain));
  // With no frames the control has no area. It cannot be hit, so the pointer falls through to the
  // background.
  EXPECT_TRUE(empty->GetRECT().Empty());
  EXPECT_EQ(g->GetMouseControl(5, 5), g->GetBackgroundControl());
  g->Draw();
  EXPECT_EQ(PixelAt(g->GetBackBuffer(), 5, 5), kBackgroundColor);
  // Values still reach it without harm.
  delegate.SendParameterValueFromDelegate(kGain, 20.0, false);
  EXPECT_EQ(empty->GetValue(), 1.0);
}

TEST_F(ControlsTest, CorruptImageCountsAsMissing)
{
  const std::string bad = resources.dir.File("bad.png");
  FILE* f = std::fopen(bad.c_str(), "wb");
  // The first eight bytes are the genuine PNG signature, so a check of the signature alone would
  // accept the file; the failure has to come from decoding the rest.
  std::fputs("\x89PNG\r\n\x1a\nnot really", f);
  std::fclose(f);
  EXPECT_EQ(g->LoadBitmap(bad.c_str(), 2, false, 0).N(), 0);
}

TEST_F(ControlsTest, BitmapsAreCachedUnderNameAndScale)
{
  IBitmap a = g->LoadBitmap(resources.knob.c_str(), 91, false, 0);
  IBitmap b = g->LoadBitmap(resources.knob.c_str(), 91, false, 0);
  // Equal pointers mean that the decoded image is shared. The knob's bitmap, loaded during the
  // layout, is the same one.
  EXPECT_EQ(a.GetAPIBitmap(), b.GetAPIBitmap());
  EXPECT_EQ(a.GetAPIBitmap(), knob->GetBitmap().GetAPIBitmap());
}

TEST_F(ControlsTest, ResizerTakesThePointerFirstAndShowsMouseOver)
{
  IBitmap strip = g->LoadBitmap(resources.background.c_str(), 1, false, 0);
  auto* corner = g->AttachControl(new IBitmapControl(0, 0, strip, kNoParameter)); // covers the corner
  auto* resizer = g->GetCornerResizer();
  ASSERT_NE(resizer, nullptr);
  // A square of 20 points in the lower right corner: 718 - 20 = 698 and 251 = 271 - 20.
  EXPECT_EQ(resizer->GetRECT(), IRECT(698, 251, 718, 271));
  // The control attached last also contains this point, so the resizer has to be asked before the
  // list of controls.
  EXPECT_EQ(g->GetMouseControl(710, 265), static_cast<IControl*>(resizer));
  EXPECT_EQ(g->GetMouseControl(690, 265), corner);

  g->OnMouseMove(715, 268, IMouseMod());
  EXPECT_TRUE(resizer->GetMouseIsOver());
  g->Draw();
  // Opaque black while the pointer is over the resizer; the sample lies two points from the
  // corner, inside the triangle.
  EXPECT_EQ(PixelAt(g->GetBackBuffer(), 716, 269), 0xff000000u);
  g->OnMouseMove(300, 268, IMouseMod());
  EXPECT_FALSE(resizer->GetMouseIsOver());
  g->Draw();
  const uint32_t translucent = PixelAt(g->GetBackBuffer(), 716, 269);
  EXPECT_NE(translucent, 0xff000000u);
  EXPECT_NE(translucent, kBackgroundColor); // black at alpha 10 darkens it a little
  // Above the triangle's diagonal the background shows.
  EXPECT_EQ(PixelAt(g->GetBackBuffer(), 700, 253), kBackgroundColor);
  g->OnMouseMove(715, 268, IMouseMod());
  // Leaving the window brings no move to another control, so the mouse-over flag needs this
  // separate path to be cleared.
  g->OnMouseOut();
  EXPECT_FALSE(resizer->GetMouseIsOver());
}

} // namespace
} // namespace igtest
