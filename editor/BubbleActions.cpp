#include "editor/BubbleActions.h"

#include "platform/igraphics/IControl.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/iplug/IParam.h"
#include "platform/wdl/wdlstring.h"

namespace iplug::igraphics {

namespace {
// The bubble's content area is never smaller than this, however short the text.
constexpr IRECT kMinimumContentBounds{0.f, 0.f, 50.f, 20.f};

void ShowBubble(IControl* caller, float x, float y, EDirection dir)
{
  // Only controls bound to a parameter carry these actions; anything else has nothing to show.
  const IParam* param = caller ? caller->GetParam() : nullptr;
  IGraphics* graphics = caller ? caller->GetUI() : nullptr;
  if (!param || !graphics)
    return;
  WDL_String text;
  param->GetDisplayWithLabel(text, true);
  graphics->ShowBubbleControl(caller, x, y, text.Get(), dir, kMinimumContentBounds);
}
} // namespace

void ShowBubbleVerticalActionFuncSTD(IControl* caller)
{
  if (!caller)
    return;
  const IRECT& r = caller->GetRECT();
  ShowBubble(caller, (r.L + r.R) * 0.5f, r.T, EDirection::Vertical);
}

void ShowBubbleHorizontalActionFuncSTD(IControl* caller)
{
  if (!caller)
    return;
  const IRECT& r = caller->GetRECT();
  ShowBubble(caller, r.R, (r.T + r.B) * 0.5f, EDirection::Horizontal);
}

} // namespace iplug::igraphics
