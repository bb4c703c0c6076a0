#pragma once
// The value bubble: a rounded box with a pointer that shows a text next to the control that asked
// for it. It fades in, stays, waits while that control holds the mouse, then fades out.

#include <string>

#include "platform/igraphics/IControl.h"

namespace iplug::igraphics {

class IBubbleControl : public IControl
{
public:
  enum class EState
  {
    Hidden,
    FadingIn,
    Showing,  // the fixed stay
    Checking, // stays while the caller holds the mouse
    FadingOut
  };
  enum class EArrowDir
  {
    Up,
    Down,
    Left,
    Right
  };

  static constexpr double kFadeMs = 200.0;
  static constexpr double kStayMs = 1000.0;
  static constexpr double kCheckMs = 200.0;
  static constexpr float kMaxOpacity = 0.95f;
  static constexpr float kMargin = 5.f;    // around the content
  static constexpr float kArrowSize = 8.f; // from the box to the anchor

  explicit IBubbleControl(const IText& text = DEFAULT_TEXT, const IColor& fillColor = COLOR_WHITE,
                          const IColor& frameColor = COLOR_BLACK);

  void Draw(IGraphics& g) override;
  bool Animate(double nowMs) override;
  bool IsHit(float, float) const override { return false; }

  // A request while the bubble is visible changes only its text and position.
  void Show(IControl* caller, float x, float y, const char* text, EDirection dir, const IRECT& minimumContentBounds);

  EState GetState() const { return mState; }
  bool IsVisible() const { return mState != EState::Hidden; }
  float GetOpacity() const { return mOpacity; }
  const std::string& GetText() const { return mStr; }
  IControl* GetCaller() const { return mCaller; }
  // Whole bubble including the pointer, the content area inside its margin, and the pointer's way.
  const IRECT& GetBubbleBounds() const { return mRECT; }
  const IRECT& GetContentBounds() const { return mContent; }
  EArrowDir GetArrowDirection() const { return mArrow; }
  const IText& GetTextStyle() const { return mText; }

private:
  void Place();

  IText mText;
  IColor mFillColor;
  IColor mFrameColor;
  IControl* mCaller = nullptr;
  std::string mStr;
  float mAnchorX = 0.f;
  float mAnchorY = 0.f;
  EDirection mDirection = EDirection::Vertical;
  IRECT mMinContent;
  IRECT mContent;
  IRECT mBox;
  EArrowDir mArrow = EArrowDir::Down;
  EState mState = EState::Hidden;
  double mPhaseStart = 0.0; // start of the current phase, or the next check while checking
  float mOpacity = 0.f;
};

} // namespace iplug::igraphics
