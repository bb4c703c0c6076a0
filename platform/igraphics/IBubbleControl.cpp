/*
 * Places a text bubble beside an anchor point and runs its life as a small state machine driven by
 * time. Show() stores the request, calls Place() to compute the rectangles and the pointer's side,
 * and starts the fade if the bubble was hidden. Animate() then moves the state and opacity on from
 * the time it is given, and Draw() only paints what these two left behind. Because Place()
 * measures the text through the graphics object, the control has to be attached before its size
 * can follow the text.
 */
#include "platform/igraphics/IBubbleControl.h"

#include <algorithm>

#include "platform/igraphics/IGraphics.h"

namespace iplug::igraphics {

IBubbleControl::IBubbleControl(const IText& text, const IColor& fillColor, const IColor& frameColor)
  : IControl(IRECT()), mText(text), mFillColor(fillColor), mFrameColor(frameColor)
{
}

void IBubbleControl::Show(IControl* caller, float x, float y, const char* text, EDirection dir, const IRECT& minimumContentBounds)
{
  mCaller = caller;
  mStr = text ? text : "";
  mAnchorX = x;
  mAnchorY = y;
  mDirection = dir;
  mMinContent = minimumContentBounds;
  Place();
  if (mState == EState::Hidden)
  {
    mState = EState::FadingIn;
    // The phase starts on the same clock that IGraphics::OnTimer passes to Animate(), so the two
    // times can be subtracted.
    mPhaseStart = mGraphics ? mGraphics->GetTimeMs() : 0.0;
    mOpacity = 0.f;
  }
  SetDirty(false);
}

void IBubbleControl::Place()
{
  IRECT extent;
  if (mGraphics)
    mGraphics->MeasureText(mText, mStr.c_str(), extent);
  // The minimum content size wins over a shorter text, so a caller can keep the box from changing
  // width while its value text changes.
  const float cw = std::max(extent.W(), mMinContent.W());
  const float ch = std::max(extent.H(), mMinContent.H());
  const float bw = cw + 2.f * kMargin;
  const float bh = ch + 2.f * kMargin;
  const IRECT callerRect = mCaller ? mCaller->GetRECT() : IRECT(mAnchorX, mAnchorY, mAnchorX, mAnchorY);
  const float editorW = mGraphics ? static_cast<float>(mGraphics->Width()) : 0.f;

  if (mDirection == EDirection::Vertical)
  {
    const float l = mAnchorX - 0.5f * bw;
    // Above the anchor is preferred; the bubble goes below the caller only when it would cross the
    // top edge. With a box 30 high and the anchor at y = 20, 20 - 30 - 8 = -18, so it opens from
    // the caller's bottom edge with the pointer up.
    if (mAnchorY - bh - kArrowSize >= 0.f)
    {
      mArrow = EArrowDir::Down;
      mRECT = IRECT(l, mAnchorY - bh - kArrowSize, l + bw, mAnchorY);
      mBox = IRECT(l, mRECT.T, l + bw, mRECT.B - kArrowSize);
    }
    else
    {
      mArrow = EArrowDir::Up;
      mRECT = IRECT(l, callerRect.B, l + bw, callerRect.B + kArrowSize + bh);
      mBox = IRECT(l, mRECT.T + kArrowSize, l + bw, mRECT.B);
    }
  }
  else
  {
    const float t = mAnchorY - 0.5f * bh;
    // To the right of the anchor unless the bubble would pass the editor's right edge; then it
    // ends at the caller's left edge.
    if (mAnchorX + kArrowSize + bw <= editorW)
    {
      mArrow = EArrowDir::Left;
      mRECT = IRECT(mAnchorX, t, mAnchorX + kArrowSize + bw, t + bh);
      mBox = IRECT(mRECT.L + kArrowSize, t, mRECT.R, t + bh);
    }
    else
    {
      mArrow = EArrowDir::Right;
      mRECT = IRECT(callerRect.L - kArrowSize - bw, t, callerRect.L, t + bh);
      mBox = IRECT(mRECT.L, t, mRECT.R - kArrowSize, t + bh);
    }
  }
  mContent = mBox.GetPadded(-kMargin);
}

// The states are tested in order without else, so one late call can pass through several. Each
// phase starts where the last one was due to end, not at the time of the call, so slow timers add
// no delay. Begun at 0 and next called at 1250 with the mouse released, the bubble passes 200 and
// 1200 and is 50 ms into its fade out, at 0.95 * 0.75 = 0.7125.
bool IBubbleControl::Animate(double now)
{
  const EState stateBefore = mState;
  const float opacityBefore = mOpacity;

  if (mState == EState::FadingIn)
  {
    if (now - mPhaseStart >= kFadeMs)
    {
      mState = EState::Showing;
      mPhaseStart += kFadeMs;
    }
    else
      mOpacity = kMaxOpacity * static_cast<float>(std::max(0.0, now - mPhaseStart) / kFadeMs);
  }
  if (mState == EState::Showing)
  {
    mOpacity = kMaxOpacity;
    if (now - mPhaseStart >= kStayMs)
    {
      mState = EState::Checking;
      mPhaseStart += kStayMs; // the first check
    }
  }
  if (mState == EState::Checking)
  {
    const bool held = mCaller && mGraphics && mGraphics->GetCapturedControl() == mCaller;
    // While the caller holds the mouse, the next check moves in steps of kCheckMs until it lies
    // after now, which also makes the test below fail and keeps the state.
    while (now >= mPhaseStart && held)
      mPhaseStart += kCheckMs;
    if (now >= mPhaseStart)
      mState = EState::FadingOut; // fades from the check that found the mouse released
  }
  if (mState == EState::FadingOut)
  {
    const double t = now - mPhaseStart;
    if (t >= kFadeMs)
    {
      mState = EState::Hidden;
      mOpacity = 0.f;
      mCaller = nullptr;
    }
    else
      mOpacity = kMaxOpacity * static_cast<float>(1.0 - std::max(0.0, t) / kFadeMs);
  }

  // Only a real change asks for a redraw, so a hidden or steadily showing bubble costs no frames.
  const bool changed = mState != stateBefore || mOpacity != opacityBefore;
  if (changed)
    SetDirty(false);
  return changed;
}

void IBubbleControl::Draw(IGraphics& g)
{
  if (mState == EState::Hidden || mOpacity <= 0.f)
    return;
  const float radius = 3.f;
  const float half = 0.5f * kArrowSize;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0, tipX = 0, tipY = 0;
  switch (mArrow)
  {
    case EArrowDir::Down: x1 = mAnchorX - half; y1 = mBox.B; x2 = mAnchorX + half; y2 = mBox.B; tipX = mAnchorX; tipY = mRECT.B; break;
    case EArrowDir::Up: x1 = mAnchorX - half; y1 = mBox.T; x2 = mAnchorX + half; y2 = mBox.T; tipX = mAnchorX; tipY = mRECT.T; break;
    case EArrowDir::Left: x1 = mBox.L; y1 = mAnchorY - half; x2 = mBox.L; y2 = mAnchorY + half; tipX = mRECT.L; tipY = mAnchorY; break;
    case EArrowDir::Right: x1 = mBox.R; y1 = mAnchorY - half; x2 = mBox.R; y2 = mAnchorY + half; tipX = mRECT.R; tipY = mAnchorY; break;
  }
  // One layer, so the frame does not show through the fill while fading.
  g.BeginGroup();
  // The frame is the same box one unit larger, painted first; the fill then covers all but a
  // one-unit outline.
  g.FillRoundRect(mFrameColor, mBox.GetPadded(1.f), radius + 1.f);
  g.FillTriangle(mFrameColor, x1, y1, x2, y2, tipX, tipY);
  g.FillRoundRect(mFillColor, mBox, radius);
  g.DrawText(mText, mStr.c_str(), mContent);
  g.EndGroup(mOpacity);
}

} // namespace iplug::igraphics
