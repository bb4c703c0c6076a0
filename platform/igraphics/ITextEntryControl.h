#pragma once
// The value prompt: a one-line text field over a control. Enter hands the text to the control,
// Escape drops it; the graphics object closes the field either way. Text longer than the box
// scrolls so that the caret stays in view, and nothing is drawn outside the box.

#include <string>

#include "platform/igraphics/IControl.h"

namespace iplug::igraphics {

class ITextEntryControl : public IControl
{
public:
  enum class EResult
  {
    None,
    Commit,
    Cancel
  };

  ITextEntryControl(IControl& caller, const IText& text, const IRECT& bounds, const char* initial);

  void Draw(IGraphics& g) override;
  EResult OnKey(const IKeyPress& key);

  IControl& GetCaller() const { return mCaller; }
  const std::string& GetText() const { return mStr; }

  static constexpr size_t kMaxLength = 64;
  static constexpr float kPadding = 3.f;
  static constexpr float kCaretWidth = 1.f;

private:
  // Moves the text just enough to show the caret, leaving no room after the text while some of
  // it is hidden on the left.
  void ScrollToCaret(float caretX, float textWidth, float visibleWidth);

  IControl& mCaller;
  IText mText;
  std::string mStr;
  size_t mCaret;
  float mScrollX = 0.f; // how far the text is moved left
};

} // namespace iplug::igraphics
