// The value prompt: opened by a double-click or a right click on a knob, Enter sets a typed
// value that differs, Escape and bad text change nothing; long text scrolls inside its box.

#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "platform/igraphics/ITextEntryControl.h"
#include "platform/igraphics/ValueText.h"
#include "platform/iplug/IParam.h"

namespace igtest {
namespace {

// An editing key, with no text set.
IKeyPress Key(EVirtualKey k)
{
  IKeyPress key;
  key.mKey = k;
  return key;
}

// A typed character: only the text is set and the key code keeps its default.
IKeyPress Text(char c)
{
  IKeyPress key;
  key.mText[0] = c;
  return key;
}

class ValuePromptTest : public OpenEditorTest
{
protected:
  void SetUp() override
  {
    // A failed ASSERT inside OpenEditor only returns from that function, so this wrapper is needed
    // to stop here before g is used while null. The action counts how often the knob reports a
    // change.
    ASSERT_NO_FATAL_FAILURE(OpenEditor([this](IControl*) { ++actions; }));
    knob = g->GetControl(1);
  }
  void Type(const std::string& text)
  {
    // Ten backspaces empty the short texts these prompts open with, such as 0.0 or Off; surplus
    // ones do nothing. A starting text of more than ten characters would not be cleared.
    for (int i = 0; i < 10; ++i)
      g->OnKeyDown(Key(EVirtualKey::Backspace));
    for (char c : text)
      g->OnKeyDown(Text(c));
  }

  IControl* knob = nullptr;
  int actions = 0;
};

TEST_F(ValuePromptTest, DoubleClickOpensPromptWithTheValue)
{
  g->OnMouseDblClick(knob->GetRECT().MW(), knob->GetRECT().MH(), IMouseMod(true));
  ITextEntryControl* entry = g->GetTextEntryControl();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->GetText(), "0.0");
  EXPECT_EQ(&entry->GetCaller(), knob);
  EXPECT_TRUE(knob->GetRECT().MW() == entry->GetRECT().MW());
  Type("12.5");
  EXPECT_TRUE(g->OnKeyDown(Key(EVirtualKey::Return)));
  EXPECT_EQ(g->GetTextEntryControl(), nullptr);
  EXPECT_DOUBLE_EQ(delegate.GetParam(kGain)->Value(), 12.5);
  // The control holds the normalized value: 12.5 dB lies 32.5 above the minimum of -20 in a range
  // of 40, so 0.8125.
  EXPECT_DOUBLE_EQ(knob->GetValue(), 32.5 / 40.0);
  EXPECT_EQ(actions, 1);
  EXPECT_FALSE(g->OnKeyDown(Text('1'))); // no prompt, key not used
}

TEST_F(ValuePromptTest, RightClickOnKnobOpensPrompt)
{
  g->OnMouseDown(knob->GetRECT().MW(), knob->GetRECT().MH(), IMouseMod(false, true));
  ASSERT_NE(g->GetTextEntryControl(), nullptr);
  // The release belongs to the press that opened the prompt and must not close it. The visible
  // cursor shows that no knob drag has begun.
  g->OnMouseUp(knob->GetRECT().MW(), knob->GetRECT().MH(), IMouseMod(false, true));
  EXPECT_NE(g->GetTextEntryControl(), nullptr);
  EXPECT_FALSE(g->IsCursorHidden());
}

TEST_F(ValuePromptTest, OnlyValidDifferentValuesAreSet)
{
  struct Case
  {
    const char* typed;
    EVirtualKey finish;
    double gain;
    int actions;
  };
  // The cases share one editor, so gain and action count carry over from row to row. After 99 is
  // clamped to 20 with two actions, 1e1 sets 10 with a third, and nan leaves both as they are.
  const Case cases[] = {
    {"0", EVirtualKey::Return, 0.0, 0},          // the current value: no change, no action
    {"loud", EVirtualKey::Return, 0.0, 0},       // bad text
    {"5 volts", EVirtualKey::Return, 0.0, 0},    // a label that is not the parameter's
    {"7", EVirtualKey::Escape, 0.0, 0},          // cancelled
    {"-6 dB", EVirtualKey::Return, -6.0, 1},     // with its label
    {"99", EVirtualKey::Return, 20.0, 2},        // clamped to the range
    {" 1e1 ", EVirtualKey::Return, 10.0, 3},
    {"nan", EVirtualKey::Return, 10.0, 3},
  };
  for (const Case& c : cases)
  {
    g->OnMouseDblClick(knob->GetRECT().MW(), knob->GetRECT().MH(), IMouseMod(true));
    ASSERT_NE(g->GetTextEntryControl(), nullptr) << c.typed;
    Type(c.typed);
    g->OnKeyDown(Key(c.finish));
    EXPECT_EQ(g->GetTextEntryControl(), nullptr) << c.typed;
    EXPECT_DOUBLE_EQ(delegate.GetParam(kGain)->Value(), c.gain) << c.typed;
    EXPECT_EQ(actions, c.actions) << c.typed;
  }
}

TEST_F(ValuePromptTest, PressElsewhereDropsThePrompt)
{
  g->OnMouseDblClick(knob->GetRECT().MW(), knob->GetRECT().MH(), IMouseMod(true));
  Type("3");
  // This point lies over the background, clear of the knob and the other controls. The typed 3 is
  // thrown away, not applied.
  g->OnMouseDown(600, 250, IMouseMod(true));
  EXPECT_EQ(g->GetTextEntryControl(), nullptr);
  EXPECT_DOUBLE_EQ(delegate.GetParam(kGain)->Value(), 0.0);
}

TEST_F(ValuePromptTest, SwitchPromptTakesDisplayTexts)
{
  IControl* sw = g->GetControl(2);
  g->OnMouseDblClick(sw->GetRECT().MW(), sw->GetRECT().MH(), IMouseMod(true));
  ASSERT_NE(g->GetTextEntryControl(), nullptr);
  EXPECT_EQ(g->GetTextEntryControl()->GetText(), "Off");
  // The display text matches whatever its case, so on selects On, which is value 1.
  Type("on");
  g->OnKeyDown(Key(EVirtualKey::Return));
  EXPECT_EQ(delegate.GetParam(kSwitch)->Value(), 1.0);
  EXPECT_EQ(g->GetControl(3)->GetValue(), 1.0); // the peer follows
}

TEST_F(ValuePromptTest, EditingKeys)
{
  g->OnMouseDblClick(knob->GetRECT().MW(), knob->GetRECT().MH(), IMouseMod(true));
  // Step by step: 12, then -12 after Home and the hyphen; End and Left put the caret before the 2,
  // and Delete removes it, leaving -1.
  Type("12");
  g->OnKeyDown(Key(EVirtualKey::Home));
  g->OnKeyDown(Text('-'));
  g->OnKeyDown(Key(EVirtualKey::End));
  g->OnKeyDown(Key(EVirtualKey::Left));
  g->OnKeyDown(Key(EVirtualKey::Delete));
  g->OnKeyDown(Text('\x01')); // control characters are dropped
  EXPECT_EQ(g->GetTextEntryControl()->GetText(), "-1");
  g->Draw(); // draws over the control without trouble
}

// Hyphens stay low in the line, so on a row near the top of the box only the caret is dark.
TEST_F(ValuePromptTest, LongTextStaysInItsBoxWithTheCaretInView)
{
  IRECT extent;
  // Without a usable font the widths are zero and the expected caret positions below would mean
  // nothing.
  if (g->MeasureText(DEFAULT_TEXT, "-", extent) <= 0.f)
    GTEST_SKIP() << "no font to measure the text with";
  g->Draw();
  cairo_surface_t* frame = g->GetBackBuffer();
  const int w = cairo_image_surface_get_width(frame), h = cairo_image_surface_get_height(frame);
  // A copy of the frame before the prompt opens, row by row, so pixel (x, y) is at y * w + x.
  std::vector<uint32_t> closed;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      closed.push_back(PixelAt(frame, x, y));

  g->OnMouseDblClick(knob->GetRECT().MW(), knob->GetRECT().MH(), IMouseMod(true));
  ASSERT_NE(g->GetTextEntryControl(), nullptr);
  const IRECT box = g->GetTextEntryControl()->GetRECT();
  // Negative padding shrinks the box to the area the text may use.
  const IRECT inner = box.GetPadded(-ITextEntryControl::kPadding);
  // The mean column of the dark pixels on the row, inside the border.
  auto caretColumn = [&] {
    g->Draw();
    // Three pixels below the top of the text area, above where a hyphen is drawn.
    const int row = static_cast<int>(inner.T) + 3;
    double sum = 0.0;
    int n = 0;
    for (int x = static_cast<int>(box.L) + 1; x < static_cast<int>(box.R) - 1; ++x)
    {
      // Anything but opaque white counts, so blended edge pixels of the caret weigh as much as
      // full ones.
      if (PixelAt(g->GetBackBuffer(), x, row) != 0xffffffffu)
        sum += x, ++n;
    }
    // -1 reports that no caret was seen, which lies far from every expected column.
    return n > 0 ? sum / n : -1.0;
  };
  // Counts pixels outside the box that differ from the saved frame, judging each by its centre. It
  // does not draw, so caretColumn() must have drawn the current state first.
  auto outsideChanged = [&] {
    int changed = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (!box.Contains(x + 0.5f, y + 0.5f) && PixelAt(g->GetBackBuffer(), x, y) != closed[static_cast<size_t>(y * w + x)])
          ++changed;
    return changed;
  };

  Type(""); // from the empty text
  // One caret width in from the edge, so that the whole caret still fits inside the text area.
  const float right = inner.R - ITextEntryControl::kCaretWidth; // the caret at the far right
  const float threeHyphens = g->MeasureText(DEFAULT_TEXT, "---", extent);
  struct Step
  {
    const char* what;
    EVirtualKey key;
    int repeat;
    float caretAt; // logical x of the caret's left edge
  };
  // The steps build on each other. Three Lefts from the end move the caret by three hyphens
  // without scrolling the text, and the last 40 Deletes, started at Home, empty it.
  const Step steps[] = {
    {"40 hyphens", EVirtualKey::Char, 40, right},  {"Home", EVirtualKey::Home, 1, inner.L},
    {"End", EVirtualKey::End, 1, right},           {"3 x Left", EVirtualKey::Left, 3, right - threeHyphens},
    {"Home again", EVirtualKey::Home, 1, inner.L}, {"Delete all", EVirtualKey::Delete, 40, inner.L},
  };
  for (const Step& step : steps)
  {
    // Char in the table is a marker for typing a hyphen; the other entries are sent as keys.
    for (int i = 0; i < step.repeat; ++i)
      g->OnKeyDown(step.key == EVirtualKey::Char ? Text('-') : Key(step.key));
    // The mean column falls in the middle of the caret, hence half its width is added to the left
    // edge, with one pixel of tolerance.
    EXPECT_NEAR(caretColumn(), step.caretAt + 0.5 * ITextEntryControl::kCaretWidth, 1.0) << step.what;
    EXPECT_EQ(outsideChanged(), 0) << step.what;
  }
  EXPECT_EQ(g->GetTextEntryControl()->GetText(), "");
}

TEST(ParseValueTextTest, NumbersLabelsAndDisplayTexts)
{
  iplug::IParam gain;
  gain.InitDouble("Gain", 0.0, -20.0, 20.0, 0.1, "dB");
  iplug::IParam onOff;
  onOff.InitInt("Switch", 0, 0, 1);
  onOff.SetDisplayText(0, "Oversampling Off");
  onOff.SetDisplayText(1, "Oversampling On");
  struct Case
  {
    const iplug::IParam* param;
    const char* text;
    bool ok;
    double value;
  };
  // A number may be followed by the parameter's own label, with or without a space and in either
  // case. A foreign label, a label alone, blanks and a second decimal point are refused, as are
  // infinity and null. With display texts, both the full text and the plain number work.
  const Case cases[] = {
    {&gain, "3", true, 3.0},         {&gain, "-2.5dB", true, -2.5},  {&gain, "4 DB", true, 4.0},
    {&gain, "", false, 0},           {&gain, "   ", false, 0},       {&gain, "dB", false, 0},
    {&gain, "3 Hz", false, 0},       {&gain, "inf", false, 0},       {&gain, "1.5.5", false, 0},
    {&onOff, "oversampling on", true, 1.0}, {&onOff, "Oversampling Off", true, 0.0},
    {&onOff, "1", true, 1.0},        {&onOff, "maybe", false, 0},    {&gain, nullptr, false, 0},
  };
  for (const Case& c : cases)
  {
    // A value outside both parameters' ranges, which shows that a refused text leaves the output
    // untouched.
    double v = -99.0;
    EXPECT_EQ(iplug::igraphics::ParseValueText(*c.param, c.text, v), c.ok) << (c.text ? c.text : "null");
    EXPECT_EQ(v, c.ok ? c.value : -99.0) << (c.text ? c.text : "null");
  }
}

} // namespace
} // namespace igtest
