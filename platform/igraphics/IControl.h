#pragma once
// Base of every editor control: a rectangle, one value normalised to 0..1, an optional parameter
// binding and an action function run after each change the user makes.

#include <functional>
#include <string>

#include "platform/igraphics/IGraphicsStructs.h"
#include "platform/iplug/IPlugConstants.h"

namespace iplug {
class IParam;
}

namespace iplug::igraphics {

class IGraphics;
class IGEditorDelegate;
class IControl;

using IActionFunction = std::function<void(IControl*)>;

class IControl
{
public:
  explicit IControl(const IRECT& bounds, int paramIdx = kNoParameter, IActionFunction actionFunc = nullptr);
  virtual ~IControl() = default;
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  virtual void Draw(IGraphics& g) = 0;

  // Pointer input in logical coordinates.
  virtual void OnMouseDown(float x, float y, const IMouseMod& mod);
  virtual void OnMouseUp(float x, float y, const IMouseMod& mod);
  virtual void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod);
  virtual void OnMouseDblClick(float x, float y, const IMouseMod& mod);
  virtual void OnMouseWheel(float x, float y, const IMouseMod& mod, float d);
  virtual void OnMouseOver(float x, float y, const IMouseMod& mod);
  virtual void OnMouseOut();
  virtual bool IsHit(float x, float y) const { return mRECT.Contains(x, y); }

  // Called once the control belongs to a graphics object.
  virtual void OnAttached() {}
  // The screen's backing scale changed: bitmap controls reload their variant.
  virtual void OnRescale() {}
  // The graphics object's size or draw scale changed.
  virtual void OnResize() {}
  // Time-driven controls update themselves here; true when they need drawing.
  virtual bool Animate(double nowMs)
  {
    (void)nowMs;
    return false;
  }
  // The value prompt finished with this text.
  virtual void OnTextEntryCompletion(const char* text);

  int GetParamIdx() const { return mParamIdx; }
  // The bound parameter, or null.
  const IParam* GetParam() const;

  // Values are kept within 0..1; NaN (a broken reading) becomes 0.
  static double ClampValue(double v) { return v >= 0.0 ? (v < 1.0 ? v : 1.0) : 0.0; }

  double GetValue() const { return mValue; }
  // Clamped to 0..1; marks the control for drawing when it changes.
  void SetValue(double value);
  // A value from outside the editor: clamped, drawn, no action and no parameter change.
  virtual void SetValueFromDelegate(double value);
  // A value from a peer on the same parameter: drawn, no action.
  void SetValueFromUserInput(double value);

  // Marks the control for drawing. With triggerAction the value goes to the bound parameter,
  // the peers on that parameter follow, and the action function runs.
  virtual void SetDirty(bool triggerAction = true);
  bool IsDirty() const { return mDirty; }
  void ClearDirty() { mDirty = false; }

  void SetActionFunction(IActionFunction actionFunc) { mActionFunc = std::move(actionFunc); }
  const IActionFunction& GetActionFunction() const { return mActionFunc; }

  const IRECT& GetRECT() const { return mRECT; }
  void SetRECT(const IRECT& bounds);

  bool GetMouseIsOver() const { return mMouseIsOver; }
  void SetHidden(bool hidden);
  bool IsHidden() const { return mHidden; }

  int GetTag() const { return mTag; }
  const std::string& GetGroup() const { return mGroup; }

  IGraphics* GetUI() const { return mGraphics; }
  IGEditorDelegate* GetDelegate() const;

  // Set by IGraphics::AttachControl and the attach calls of the resizer and bubble.
  void SetAttachment(IGraphics* graphics, int tag, const char* group);

protected:
  // Opens the value prompt over the control for its parameter.
  void PromptUserInput();

  IRECT mRECT;
  int mParamIdx;
  double mValue = 0.0;
  IActionFunction mActionFunc;
  bool mDirty = true;
  bool mMouseIsOver = false;
  bool mHidden = false;
  int mTag = kNoTag;
  std::string mGroup;
  IGraphics* mGraphics = nullptr;
};

} // namespace iplug::igraphics
