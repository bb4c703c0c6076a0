// The corner resizer in scale mode: drag limits, window size, double-click back to 1.0.

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/igraphics/ICornerResizerControl.h"

namespace igtest {
namespace {

class ResizerTest : public OpenEditorTest
{
protected:
  // A drag from the corner's middle to (x, y) in window points.
  void Drag(float x, float y)
  {
    const float sx = g->WindowWidth() - 10.f, sy = g->WindowHeight() - 10.f;
    g->OnMouseDown(sx, sy, IMouseMod(true));
    EXPECT_TRUE(g->GetCornerResizer()->IsDragging());
    g->OnMouseMove(x, y, IMouseMod(true));
    g->OnMouseUp(x, y, IMouseMod(true));
  }
};

TEST_F(ResizerTest, DragScalesTheViewWithinLimits)
{
  struct Case
  {
    float x, y;
    float scale;
    int windowW, windowH;
  };
  const Case cases[] = {
    {3000.f, 3000.f, 2.f, 1436, 542}, // far outwards stops at 2
    {10.f, 10.f, 0.5f, 359, 135},     // far inwards stops at 0.5
  };
  for (const Case& c : cases)
  {
    Drag(c.x, c.y);
    EXPECT_EQ(g->GetDrawScale(), c.scale);
    EXPECT_EQ(g->Width(), 718);
    EXPECT_EQ(g->Height(), 271);
    EXPECT_EQ(g->WindowWidth(), c.windowW);
    EXPECT_EQ(g->WindowHeight(), c.windowH);
    EXPECT_EQ(g->BackBufferWidth(), c.windowW);
    g->Draw();
    EXPECT_EQ(cairo_image_surface_get_height(g->GetBackBuffer()), c.windowH);
  }
  EXPECT_EQ(delegate.mLayouts, 1); // no layout on resize
  EXPECT_EQ(g->NControls(), 5);
}

TEST_F(ResizerTest, ScaleFollowsTheSmallerRatio)
{
  // From (708, 261) to (1062, 300): x ratio 1.5, y ratio ~1.149: the smaller wins.
  Drag(1062.f, 300.f);
  EXPECT_FLOAT_EQ(g->GetDrawScale(), 300.f / 261.f);
  EXPECT_EQ(delegate.mResizes.back(), std::make_pair(g->WindowWidth(), g->WindowHeight()));
}

TEST_F(ResizerTest, DoubleClickReturnsToScaleOne)
{
  Drag(3000.f, 3000.f);
  ASSERT_EQ(g->GetDrawScale(), 2.f);
  g->OnMouseDblClick(g->WindowWidth() - 5.f, g->WindowHeight() - 5.f, IMouseMod(true));
  EXPECT_EQ(g->GetDrawScale(), 1.f);
  EXPECT_EQ(g->WindowWidth(), 718);
  EXPECT_EQ(g->WindowHeight(), 271);
  EXPECT_EQ(delegate.mLayouts, 1);
}

TEST_F(ResizerTest, ControlsKeepLogicalPositionsWhenScaled)
{
  Drag(3000.f, 3000.f);
  IControl* knob = g->GetControl(1);
  EXPECT_EQ(knob->GetRECT().L, kKnobX);
  // Window points map back through the scale.
  EXPECT_EQ(g->GetMouseControl(kKnobX + 1, kKnobY + 1), knob);
  g->OnMouseWheel(2 * kKnobX + 2, 2 * kKnobY + 2, IMouseMod(), 1.f);
  EXPECT_DOUBLE_EQ(knob->GetValue(), 0.51);
  g->Draw();
  EXPECT_EQ(PixelAt(g->GetBackBuffer(), static_cast<int>(2 * kKnobX + 40), static_cast<int>(2 * kKnobY + 40)),
            FrameColor(46)); // 0.51 of 90 frames
}

TEST_F(ResizerTest, ResizeRejectsNonFiniteScale)
{
  g->Resize(718, 271, std::numeric_limits<float>::quiet_NaN());
  g->Resize(718, 271, std::numeric_limits<float>::infinity());
  EXPECT_EQ(g->GetDrawScale(), 1.f);
  EXPECT_TRUE(delegate.mResizes.empty());
}

} // namespace
} // namespace igtest
