/*
 * Edits one line of text held in mStr, with a caret index that stays between 0 and the text's
 * length. OnKey changes both and reports Commit or Cancel, leaving the caller to act on the
 * result. Draw measures the text, lets ScrollToCaret update the offset, then paints text and caret
 * from that same offset.
 */
#include "platform/igraphics/ITextEntryControl.h"

#include <algorithm>

#include "platform/igraphics/IGraphics.h"

namespace iplug::igraphics {

ITextEntryControl::ITextEntryControl(IControl& caller, const IText& text, const IRECT& bounds, const char* initial)
  : IControl(bounds), mCaller(caller), mText(text), mStr(initial ? initial : ""), mCaret(mStr.size())
{
  // Draw places the caret by measuring from the left edge, so the text must start there whatever
  // alignment was passed in.
  mText.mAlign = EAlign::Near;
}

ITextEntryControl::EResult ITextEntryControl::OnKey(const IKeyPress& key)
{
  switch (key.mKey)
  {
    case EVirtualKey::Return: return EResult::Commit;
    case EVirtualKey::Escape: return EResult::Cancel;
    case EVirtualKey::Backspace:
      if (mCaret > 0)
        mStr.erase(--mCaret, 1);
      break;
    case EVirtualKey::Delete:
      if (mCaret < mStr.size())
        mStr.erase(mCaret, 1);
      break;
    case EVirtualKey::Left: mCaret = mCaret > 0 ? mCaret - 1 : 0; break;
    case EVirtualKey::Right: mCaret = mCaret < mStr.size() ? mCaret + 1 : mCaret; break;
    case EVirtualKey::Home: mCaret = 0; break;
    case EVirtualKey::End: mCaret = mStr.size(); break;
    case EVirtualKey::Char:
      // Printable ASCII only: the texts it can form are numbers, labels and display texts.
      for (const char* c = key.mText; *c; ++c)
      {
        // Bytes of multi-byte UTF-8 fail this test whether char is signed or not.
        if (*c >= 0x20 && *c < 0x7f && mStr.size() < kMaxLength)
          mStr.insert(mCaret++, 1, *c);
      }
      break;
  }
  SetDirty(false);
  return EResult::None;
}

void ITextEntryControl::ScrollToCaret(float caretX, float textWidth, float visibleWidth)
{
  if (caretX - mScrollX > visibleWidth)
    mScrollX = caretX - visibleWidth;
  if (caretX < mScrollX)
    mScrollX = caretX;
  // With 100 visible, a caret at 130 in a text 150 wide scrolls to 30; if the text then shrinks to
  // 110, the clamp pulls the offset back to 10.
  mScrollX = std::clamp(mScrollX, 0.f, std::max(0.f, textWidth - visibleWidth));
}

void ITextEntryControl::Draw(IGraphics& g)
{
  g.FillRect(COLOR_WHITE, mRECT);
  g.DrawRect(COLOR_BLACK, mRECT);
  const IRECT inner = mRECT.GetPadded(-kPadding);
  IRECT extent;
  const float textWidth = g.MeasureText(mText, mStr.c_str(), extent);
  const float caretX = g.MeasureText(mText, mStr.substr(0, mCaret).c_str(), extent);
  // The caret's own width is held back so that it still fits at the end of the text.
  ScrollToCaret(caretX, textWidth, std::max(0.f, inner.W() - kCaretWidth));

  g.PathClipRegion(inner);
  const float left = inner.L - mScrollX;
  g.DrawText(mText, mStr.c_str(), IRECT(left, inner.T, left + textWidth, inner.B));
  const float x = left + caretX;
  g.FillRect(mText.mFGColor, IRECT(x, inner.T + 2.f, x + kCaretWidth, inner.B - 2.f));
}

} // namespace iplug::igraphics
