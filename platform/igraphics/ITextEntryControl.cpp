#include "platform/igraphics/ITextEntryControl.h"

#include "platform/igraphics/IGraphics.h"

namespace iplug::igraphics {

ITextEntryControl::ITextEntryControl(IControl& caller, const IText& text, const IRECT& bounds, const char* initial)
  : IControl(bounds), mCaller(caller), mText(text), mStr(initial ? initial : ""), mCaret(mStr.size())
{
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
        if (*c >= 0x20 && *c < 0x7f && mStr.size() < kMaxLength)
          mStr.insert(mCaret++, 1, *c);
      }
      break;
  }
  SetDirty(false);
  return EResult::None;
}

void ITextEntryControl::Draw(IGraphics& g)
{
  g.FillRect(COLOR_WHITE, mRECT);
  g.DrawRect(COLOR_BLACK, mRECT);
  const IRECT inner = mRECT.GetPadded(-3.f);
  g.DrawText(mText, mStr.c_str(), inner);
  IRECT before;
  const float caretX = inner.L + g.MeasureText(mText, mStr.substr(0, mCaret).c_str(), before);
  g.FillRect(mText.mFGColor, IRECT(caretX, inner.T + 2.f, caretX + 1.f, inner.B - 2.f));
}

} // namespace iplug::igraphics
