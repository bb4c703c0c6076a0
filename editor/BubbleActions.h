#pragma once
// Action functions that show the edited parameter's value in the editor's value bubble:
// above the control's top centre, or to the right of the middle of its right edge.

namespace iplug::igraphics {
class IControl;

void ShowBubbleVerticalActionFuncSTD(IControl* caller);
void ShowBubbleHorizontalActionFuncSTD(IControl* caller);
} // namespace iplug::igraphics
