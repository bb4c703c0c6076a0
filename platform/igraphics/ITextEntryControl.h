#pragma once
// The value prompt: a one-line text field over a control. Enter hands the text to the control,
// Escape drops it; the graphics object closes the field either way.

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

private:
  IControl& mCaller;
  IText mText;
  std::string mStr;
  size_t mCaret;
};

} // namespace iplug::igraphics
