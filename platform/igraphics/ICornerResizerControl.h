#pragma once
// The square in the bottom-right corner that resizes the view: in scale mode a drag sets the draw
// scale, in size mode the logical size. A double-click returns to the size it was created with.

#include "platform/igraphics/IControl.h"

namespace iplug::igraphics {

class ICornerResizerControl : public IControl
{
public:
  // size: the side of the square in points of the window.
  ICornerResizerControl(float size, const IColor& color = COLOR_TRANSLUCENT, const IColor& mouseOverColor = COLOR_BLACK,
                        const IColor& dragColor = COLOR_BLACK);

  void Draw(IGraphics& g) override;
  void OnAttached() override { OnResize(); }
  void OnResize() override;
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const IMouseMod& mod) override;

  bool IsDragging() const { return mDragging; }
  // The colour the triangle is drawn in now.
  const IColor& GetCurrentColor() const;

private:
  float mSize;
  IColor mColor;
  IColor mMouseOverColor;
  IColor mDragColor;
  bool mDragging = false;
  float mStartScale = 1.f;
  float mStartX = 0.f; // window points from the top-left corner, at the press
  float mStartY = 0.f;
};

} // namespace iplug::igraphics
