// The layout: background, then the ten controls of the table in order, each at its position
// with its filmstrip's frame size and bound to its parameter; the same at every opening.

#include "tests/editor/EditorFixture.h"

#include "platform/igraphics/IBKnobControl.h"
#include "platform/igraphics/IBSwitchControl.h"
#include "platform/igraphics/ICornerResizerControl.h"

#include <vector>

using namespace iplug::igraphics;
using varnel::editor::EControlKind;
using varnel::editor::kControlTable;

namespace {

// A null control matches no kind, since dynamic_cast on null yields null.
bool IsKind(const IControl* c, EControlKind kind)
{
  switch (kind)
  {
    case EControlKind::kSwitch: return dynamic_cast<const IBSwitchControl*>(c) != nullptr;
    case EControlKind::kKnob: return dynamic_cast<const IBKnobControl*>(c) != nullptr;
    // Switches and knobs are bitmap controls too, so the plain kind must rule both out; otherwise
    // a knob in a plain bitmap's row would pass.
    case EControlKind::kBitmap:
      return dynamic_cast<const IBitmapControl*>(c) && !dynamic_cast<const IBSwitchControl*>(c) &&
             !dynamic_cast<const IBKnobControl*>(c);
  }
  return false;
}

// Takes the expected places from the control table and the sizes from the PNG files. A failed
// ASSERT returns from this function only; the calling test carries on.
void ExpectLayout(IGraphics* ui)
{
  ASSERT_NE(ui, nullptr);
  // The background plus ten table rows; the bubble and the corner resizer have their own getters
  // and are not counted.
  ASSERT_EQ(ui->NControls(), 11);

  const PngSize bg = ReadPngSize(std::string(VARNEL_TEST_RESOURCES) + "/BG.png");
  IControl* background = ui->GetBackgroundControl();
  EXPECT_TRUE(IsKind(background, EControlKind::kBitmap));
  EXPECT_EQ(background->GetRECT(), IRECT(0, 0, bg.width, bg.height));
  EXPECT_EQ(background->GetParamIdx(), iplug::kNoParameter);

  for (size_t i = 0; i < kControlTable.size(); ++i)
  {
    const auto& row = kControlTable[i];
    SCOPED_TRACE(std::string("row ") + std::to_string(i + 1) + " " + row.file);
    IControl* c = ui->GetControl(static_cast<int>(i) + 1);
    EXPECT_TRUE(IsKind(c, row.kind));
    const PngSize png = ReadPngSize(std::string(VARNEL_TEST_RESOURCES) + "/" + row.file);
    // An unreadable file reads as 0 x 0, which would turn the rectangle check below into a
    // comparison with an empty one.
    ASSERT_GT(png.width, 0);
    // Frames are stacked top to bottom, so a strip 160 pixels high with 2 frames has frames 80
    // high. This is an integer division.
    const float w = png.width, h = png.height / row.frames;
    EXPECT_EQ(c->GetRECT(), IRECT(row.x, row.y, row.x + w, row.y + h));
    EXPECT_EQ(c->GetParamIdx(), row.param);
    EXPECT_EQ(c->GetTag(), kNoTag);
    EXPECT_EQ(c->GetGroup(), "");
    EXPECT_EQ(static_cast<bool>(c->GetActionFunction()), row.bubble);
    EXPECT_EQ(dynamic_cast<IBitmapControl*>(c)->GetBitmap().N(), row.frames);
  }

  ASSERT_NE(ui->GetCornerResizer(), nullptr);
  EXPECT_EQ(ui->GetResizerMode(), EUIResizerMode::Scale);
  EXPECT_FALSE(ui->GetLayoutOnResize());
  EXPECT_NE(ui->GetBubbleControl(), nullptr);
  EXPECT_TRUE(ui->MouseOverEnabled());
  EXPECT_EQ(ui->MultiTouchEnabled(), ui->PlatformSupportsMultiTouch());
  EXPECT_TRUE(ui->HasFont("Roboto-Regular"));
}

} // namespace

TEST_F(EditorTest, OpensWithTheControlTableInOrderAndAgainAfterReopening)
{
  IGraphics* first = Open();
  ExpectLayout(first);
  EXPECT_EQ(first->Width(), 718);
  EXPECT_EQ(first->Height(), 271);
  EXPECT_EQ(first->FPS(), 60);
  EXPECT_EQ(first->GetDrawScale(), 1.f);
  EXPECT_STREQ(first->GetBundleID(), VARNEL_BUNDLE_ID);
  EXPECT_STREQ(first->GetSharedResourcesSubPath(), "Varnel");

  Close();
  // The graphics object is gone from the plug-in here, so the next line checks a newly opened
  // editor, and the pointer in first is not used again.
  EXPECT_EQ(UI(), nullptr);
  ExpectLayout(Open());
}

TEST_F(EditorTest, ControlsShowTheParameterValuesAtOpening)
{
  Open();
  // Defaults: Threshold at its top, Compression 2 on the power curve, the rest linear.
  EXPECT_EQ(Frame(1), 90);
  // The curve makes the frame differ from a linear reading of the value, so it is worked out from
  // the normalized value.
  EXPECT_EQ(Frame(2), IBitmapControl::FrameForValue(91, mPlug->GetParam(kCompression)->GetNormalized()));
  // Output Gain at 0 dB is the middle of its 40 dB range: 0.5 * 90 = 45.
  EXPECT_EQ(Frame(3), 45);
  EXPECT_EQ(Frame(4), 0);
  EXPECT_EQ(Frame(5), 90);
  EXPECT_EQ(Frame(0), 1); // engaged: meter face lit
  EXPECT_EQ(Frame(6), 1);
  EXPECT_EQ(Frame(7), 0);
  EXPECT_EQ(Frame(8), 0);
  EXPECT_EQ(Frame(9), 0);
}

TEST_F(EditorTest, OnADoubleDensityScreenTheTwiceSizedVariantsFitTheSameRectangles)
{
  IGraphics* ui = Open();
  std::vector<IRECT> atOne;
  for (int i = 0; i < ui->NControls(); ++i)
    atOne.push_back(ui->GetControl(i)->GetRECT());

  // The rectangles were copied at screen scale 1 beforehand, because the same controls are now
  // switched over in place.
  ui->SetScreenScale(2.f);
  for (int i = 0; i < ui->NControls(); ++i)
  {
    SCOPED_TRACE(i);
    const auto* c = dynamic_cast<IBitmapControl*>(ui->GetControl(i));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetBitmap().GetDrawScale(), 2); // the @2x file, not the 1x one enlarged
    EXPECT_EQ(c->GetRECT(), atOne[static_cast<size_t>(i)]);
  }
  // The back buffer does grow with the screen: 718 * 2 = 1436.
  EXPECT_EQ(ui->BackBufferWidth(), 1436);
}
