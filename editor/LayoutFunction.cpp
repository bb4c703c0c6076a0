/*
 * Builds the editor's face on a graphics object: resizer, background, input options, bubble and
 * font first, then one control for each row of the control table. Each row's bitmap is loaded and
 * passed to a helper that picks the control class by the row's kind. Later attachments are drawn
 * above earlier ones, so the background has to come before the loop.
 */
#include "editor/LayoutFunction.h"

#include "editor/BubbleActions.h"
#include "editor/ControlTable.h"
#include "platform/igraphics/IBKnobControl.h"
#include "platform/igraphics/IBSwitchControl.h"
#include "platform/igraphics/IBitmapControl.h"
#include "platform/igraphics/IGraphics.h"

using namespace iplug::igraphics;

namespace {
constexpr float kResizerSize = 20.f;

// The new control is handed straight to AttachControl by the caller, so nothing here deletes it.
IControl* MakeControl(const varnel::editor::ControlRow& row, const IBitmap& bitmap)
{
  using varnel::editor::EControlKind;
  switch (row.kind)
  {
    case EControlKind::kSwitch: return new IBSwitchControl(row.x, row.y, bitmap, row.param);
    case EControlKind::kKnob:
      return new IBKnobControl(row.x, row.y, bitmap, row.param, EDirection::Vertical, varnel::editor::kKnobGearing);
    case EControlKind::kBitmap: return new IBitmapControl(row.x, row.y, bitmap, row.param, EBlend::Default);
  }
  // Reached only when the kind matches no enumerator.
  return nullptr;
}
} // namespace

void LayoutFunction::operator()(IGraphics* graphics) const
{
  if (!graphics)
    return;
  graphics->AttachCornerResizer(EUIResizerMode::Scale, false, COLOR_TRANSLUCENT, COLOR_BLACK, COLOR_BLACK,
                                kResizerSize);
  graphics->AttachBackground(varnel::editor::kBackgroundFile);
  graphics->EnableMouseOver(true);
  graphics->EnableMultiTouch(graphics->PlatformSupportsMultiTouch());
  graphics->AttachBubbleControl(DEFAULT_TEXT);
  // Without the font the bubble still shows, in whatever the drawing layer falls back to.
  graphics->LoadFont(varnel::editor::kFontID, varnel::editor::kFontFile);

  for (const auto& row : varnel::editor::kControlTable)
  {
    // A missing file gives a bitmap without frames; its control has an empty rectangle and draws nothing.
    const IBitmap bitmap = graphics->LoadBitmap(row.file, row.frames, false, 0);
    IControl* control = graphics->AttachControl(MakeControl(row, bitmap), kNoTag, "");
    // Rows without the bubble flag, such as the needle and both bypass switches, keep whatever
    // action function they were built with.
    if (row.bubble && control)
      control->SetActionFunction(ShowBubbleVerticalActionFuncSTD);
  }
}
