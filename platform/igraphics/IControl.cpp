/*
 * Holds the value, the dirty flag and the bindings shared by editor controls, and carries a user's
 * change outwards. A subclass sets its value and then calls SetDirty(true), which sends the value
 * to the delegate, updates the peers and runs the action function, in that order. Values that come
 * from the delegate or a peer go through SetValue() alone, so they are drawn but not sent back.
 * The delegate is reached through the graphics object, so parameter access works only after
 * SetAttachment().
 */
#include "platform/igraphics/IControl.h"

#include <algorithm>

#include "platform/igraphics/IGEditorDelegate.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/ValueText.h"
#include "platform/iplug/IParam.h"

namespace iplug::igraphics {

IControl::IControl(const IRECT& bounds, int paramIdx, IActionFunction actionFunc)
  : mRECT(bounds), mParamIdx(paramIdx), mActionFunc(std::move(actionFunc))
{
}

void IControl::OnMouseDown(float, float, const IMouseMod&) {}
void IControl::OnMouseUp(float, float, const IMouseMod&) {}
void IControl::OnMouseDrag(float, float, float, float, const IMouseMod&) {}
void IControl::OnMouseDblClick(float, float, const IMouseMod&) {}
void IControl::OnMouseWheel(float, float, const IMouseMod&, float) {}

void IControl::OnMouseOver(float, float, const IMouseMod&)
{
  // IGraphics calls this for every move over the control, so only the first one, on entry, asks
  // for a redraw.
  if (!mMouseIsOver)
  {
    mMouseIsOver = true;
    SetDirty(false);
  }
}

void IControl::OnMouseOut()
{
  if (mMouseIsOver)
  {
    mMouseIsOver = false;
    SetDirty(false);
  }
}

const IParam* IControl::GetParam() const
{
  IGEditorDelegate* delegate = GetDelegate();
  return delegate && mParamIdx >= 0 ? delegate->GetParam(mParamIdx) : nullptr;
}

void IControl::SetValue(double value)
{
  const double v = ClampValue(value);
  if (v != mValue)
  {
    mValue = v;
    mDirty = true;
  }
}

void IControl::SetValueFromDelegate(double value) { SetValue(value); }

void IControl::SetValueFromUserInput(double value) { SetValue(value); }

void IControl::SetDirty(bool triggerAction)
{
  mDirty = true;
  if (!triggerAction)
    return;
  // A parameter from GetParam() implies both a graphics object and a delegate, so the two calls
  // below need no null tests. An unbound control skips them but still runs its action.
  if (mParamIdx >= 0 && GetParam())
  {
    GetDelegate()->SendParameterValueFromUI(mParamIdx, mValue);
    mGraphics->UpdatePeers(this);
  }
  if (mActionFunc)
    mActionFunc(this);
}

void IControl::SetRECT(const IRECT& bounds)
{
  mRECT = bounds;
  mDirty = true;
}

void IControl::SetHidden(bool hidden)
{
  mHidden = hidden;
  mDirty = true;
}

IGEditorDelegate* IControl::GetDelegate() const { return mGraphics ? &mGraphics->GetDelegate() : nullptr; }

void IControl::SetAttachment(IGraphics* graphics, int tag, const char* group)
{
  mGraphics = graphics;
  mTag = tag;
  mGroup = group ? group : "";
}

void IControl::PromptUserInput()
{
  const IParam* param = GetParam();
  if (!param || !mGraphics)
    return;
  WDL_String display;
  param->GetDisplay(display);
  // Wide and tall enough for a typed number, centred on the control.
  const float w = std::max(mRECT.W(), 60.f);
  // A control from x = 100 to 130 gets a box from 85 to 145: 60 wide around the middle at 115.
  const float h = 20.f;
  const IRECT bounds(mRECT.MW() - 0.5f * w, mRECT.MH() - 0.5f * h, mRECT.MW() + 0.5f * w, mRECT.MH() + 0.5f * h);
  mGraphics->CreateTextEntry(*this, DEFAULT_TEXT, bounds, display.Get());
}

void IControl::OnTextEntryCompletion(const char* text)
{
  const IParam* param = GetParam();
  double value = 0.0;
  if (!param || !ParseValueText(*param, text, value))
    return; // text that is no value of the parameter changes nothing
  const double normalized = param->ToNormalized(param->Constrain(value));
  // Confirming the prompt without a change sends nothing to the parameter and runs no action.
  if (normalized == mValue)
    return;
  // The value has to be stored first, because SetDirty() sends mValue.
  SetValue(normalized);
  SetDirty(true);
}

} // namespace iplug::igraphics
