#pragma once
// The editor's graphics object: logical size and draw scale, the control list with the corner
// resizer, value bubble and value prompt kept apart from it, pointer routing, bitmap and font
// loading, and Cairo drawing into a back buffer that a platform view shows.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/igraphics/FontFace.h"
#include "platform/igraphics/IBitmap.h"
#include "platform/igraphics/IGraphicsStructs.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_font_face cairo_font_face_t;

namespace iplug::igraphics {

class IGEditorDelegate;
class IControl;
class ICornerResizerControl;
class IBubbleControl;
class ITextEntryControl;

// Texts in a font that was not loaded use the first of these that exists.
inline constexpr const char* kFallbackFontFiles[] = {
  "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf",
  "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

class IGraphics
{
public:
  IGraphics(IGEditorDelegate& delegate, int width, int height, int fps = 60, float scale = 1.f);
  virtual ~IGraphics();
  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

  IGEditorDelegate& GetDelegate() const { return mDelegate; }

  // ---- Size and scale
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  // The view in points of the window: the logical size times the draw scale, truncated.
  int WindowWidth() const;
  int WindowHeight() const;
  float GetDrawScale() const { return mDrawScale; }
  float GetScreenScale() const { return mScreenScale; }
  float GetMinScale() const { return mMinScale; }
  float GetMaxScale() const { return mMaxScale; }
  int FPS() const { return mFPS; }
  int GetCreatedWidth() const { return mCreatedWidth; }
  int GetCreatedHeight() const { return mCreatedHeight; }
  float GetCreatedScale() const { return mCreatedScale; }
  IRECT GetBounds() const { return {0.f, 0.f, static_cast<float>(mWidth), static_cast<float>(mHeight)}; }

  // Keeps width and height within the delegate's limits and the scale within 0.5..2 times the
  // created scale; nothing happens when the result equals the current size, or for a scale that
  // is not a finite number.
  void Resize(int width, int height, float scale, bool needsPlatformResize = true);
  // The screen's backing scale; bitmap controls reload their variant when it changes, and an
  // open view takes its new pixel size.
  void SetScreenScale(float scale);

  // ---- Strings the resource lookup needs
  void SetBundleID(const char* bundleID) { mBundleID = bundleID ? bundleID : ""; }
  const char* GetBundleID() const { return mBundleID.c_str(); }
  void SetSharedResourcesSubPath(const char* folder) { mSharedResourcesSubPath = folder ? folder : ""; }
  const char* GetSharedResourcesSubPath() const { return mSharedResourcesSubPath.c_str(); }

  // ---- Controls
  // The graphics object owns every control attached.
  IControl* AttachControl(IControl* control, int ctrlTag = kNoTag, const char* group = "");
  // A one-frame bitmap control at (0, 0), inserted as the first control.
  void AttachBackground(const char* fileName);
  void AttachCornerResizer(EUIResizerMode mode = EUIResizerMode::Scale, bool layoutOnResize = false,
                           const IColor& color = COLOR_TRANSLUCENT, const IColor& mouseOverColor = COLOR_BLACK,
                           const IColor& dragColor = COLOR_BLACK, float size = 20.f);
  void AttachCornerResizer(ICornerResizerControl* control, EUIResizerMode mode = EUIResizerMode::Scale,
                           bool layoutOnResize = false);
  void AttachBubbleControl(const IText& text = DEFAULT_TEXT);
  void AttachBubbleControl(IBubbleControl* control);
  void RemoveAllControls();

  int NControls() const { return static_cast<int>(mControls.size()); }
  IControl* GetControl(int idx) const;
  IControl* GetBackgroundControl() const { return GetControl(0); }
  ICornerResizerControl* GetCornerResizer() const { return mCornerResizer.get(); }
  IBubbleControl* GetBubbleControl() const { return mBubble.get(); }
  ITextEntryControl* GetTextEntryControl() const { return mTextEntry.get(); }
  EUIResizerMode GetResizerMode() const { return mResizerMode; }
  bool GetLayoutOnResize() const { return mLayoutOnResize; }

  // Sets every other control bound to the caller's parameter to the caller's value.
  void UpdatePeers(IControl* caller);
  // Calls fn for each control of the list bound to paramIdx.
  void ForControlWithParam(int paramIdx, const std::function<void(IControl&)>& fn);

  // Shows the value bubble for the caller, anchored at (x, y) in logical coordinates.
  void ShowBubbleControl(IControl* caller, float x, float y, const char* text,
                         EDirection dir = EDirection::Horizontal, IRECT minimumContentBounds = IRECT());

  // Opens the value prompt over the control with the text to edit.
  void CreateTextEntry(IControl& control, const IText& text, const IRECT& bounds, const char* initial);
  void ClearTextEntry();

  void EnableMouseOver(bool enable) { mEnableMouseOver = enable; }
  bool MouseOverEnabled() const { return mEnableMouseOver; }
  void EnableMultiTouch(bool enable) { mEnableMultiTouch = enable; }
  bool MultiTouchEnabled() const { return mEnableMultiTouch; }
  virtual bool PlatformSupportsMultiTouch() const { return false; }

  // ---- Resources
  // Registers the TrueType file under fontID; false when it is not found or cannot be read.
  bool LoadFont(const char* fontID, const char* fileName);
  bool HasFont(const char* fontID) const;
  // A filmstrip of nStates frames. targetScale 0: the screen's backing scale rounded up.
  // Cached under name and scale until the window closes; a missing file gives no frames.
  IBitmap LoadBitmap(const char* name, int nStates = 1, bool framesAreHorizontal = false, int targetScale = 0);
  // Tries scale t, then 3 down to 1 skipping t, with the "%s@%dx%s" name for scales above 1.
  bool SearchImageResource(const char* name, const char* type, std::string& result, int targetScale, int& sourceScale);
  void ClearCaches();

  // ---- Drawing, valid inside Draw: logical coordinates
  void DrawBitmap(const IBitmap& bitmap, const IRECT& bounds, int frame, const IBlend* blend = nullptr);
  void FillRect(const IColor& color, const IRECT& bounds, const IBlend* blend = nullptr);
  void DrawRect(const IColor& color, const IRECT& bounds, const IBlend* blend = nullptr, float thickness = 1.f);
  void FillRoundRect(const IColor& color, const IRECT& bounds, float radius, const IBlend* blend = nullptr);
  void FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                    const IBlend* blend = nullptr);
  void DrawText(const IText& text, const char* str, const IRECT& bounds, const IBlend* blend = nullptr);
  // Limits the rest of the current control's drawing to the rectangle; each control starts unclipped.
  void PathClipRegion(const IRECT& bounds);
  // Draws what comes between the two as one layer at the given opacity.
  void BeginGroup();
  void EndGroup(float opacity);
  // The text's extent, as a rectangle at the origin; its width is returned.
  float MeasureText(const IText& text, const char* str, IRECT& bounds);

  // ---- Frames
  bool IsDirty() const;
  // The next frame redraws everything, e.g. after the window was uncovered.
  void SetAllControlsDirty() { mFullRedraw = true; }
  // Draws every control into the back buffer and clears their dirty flags.
  void Draw();
  // The redraw timer's work: animations, then a new frame when anything changed.
  void OnTimer();
  // The last frame drawn (premultiplied ARGB32), pixel size = window size times screen scale.
  cairo_surface_t* GetBackBuffer() const { return mBackBuffer; }
  int BackBufferWidth() const;
  int BackBufferHeight() const;

  // ---- Input from the platform view: window points
  void OnMouseDown(float x, float y, const IMouseMod& mod);
  void OnMouseUp(float x, float y, const IMouseMod& mod);
  // Motion with or without a button: a drag goes to the control holding the mouse.
  void OnMouseMove(float x, float y, const IMouseMod& mod);
  void OnMouseDblClick(float x, float y, const IMouseMod& mod);
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float delta);
  // The pointer left the view.
  void OnMouseOut();
  // True when the key was used.
  bool OnKeyDown(const IKeyPress& key);

  // The control that took the last press and has not yet seen its release.
  IControl* GetCapturedControl() const { return mMouseCapture; }
  IControl* GetMouseOverControl() const { return mMouseOver; }
  // The control that the pointer at (x, y) logical would reach: the resizer first, then the last hit.
  IControl* GetMouseControl(float x, float y) const;

  // Milliseconds on the clock animations use; tests install their own.
  double GetTimeMs() const;
  void SetClock(std::function<double()> clock) { mClock = std::move(clock); }

  // ---- Platform window
  // parent: the window to open in (platform-specific), or null to draw offscreen.
  // Opens the view, sets the screen scale and runs the delegate's layout. False on failure.
  bool OpenWindow(void* parent);
  void CloseWindow();
  bool WindowIsOpen() const { return mWindowOpen; }
  // The platform's own window handle, null offscreen.
  virtual void* GetWindow() const { return nullptr; }
  virtual void HideMouseCursor(bool hide) { mCursorHidden = hide; }
  bool IsCursorHidden() const { return mCursorHidden; }
  // Writes the current frame as a PNG (all or nothing); false with the reason in error.
  bool WritePNG(const char* path, std::string& error);

protected:
  // The back end's part of opening and closing; the screen scale it reports.
  virtual bool PlatformOpen(void* parent) = 0;
  virtual void PlatformClose() = 0;
  virtual float PlatformScreenScale() const { return 1.f; }
  // The view must take the new window size.
  virtual void PlatformResize() {}
  // A new frame is in the back buffer.
  virtual void PlatformPresent() {}

private:
  void ToLogical(float& x, float& y) const;
  cairo_font_face_t* FontFor(const IText& text);
  int TargetScale(int requested) const;
  void ResizeBackBuffer();
  void SetMouseOver(IControl* control, float x, float y, const IMouseMod& mod);
  void ForAllControls(const std::function<void(IControl&)>& fn);

  IGEditorDelegate& mDelegate;
  int mWidth;
  int mHeight;
  int mFPS;
  int mCreatedWidth;
  int mCreatedHeight;
  float mCreatedScale;
  float mDrawScale;
  float mMinScale;
  float mMaxScale;
  float mScreenScale = 1.f;
  std::string mBundleID;
  std::string mSharedResourcesSubPath;

  std::vector<std::unique_ptr<IControl>> mControls;
  std::unique_ptr<ICornerResizerControl> mCornerResizer;
  std::unique_ptr<IBubbleControl> mBubble;
  std::unique_ptr<ITextEntryControl> mTextEntry;
  EUIResizerMode mResizerMode = EUIResizerMode::Scale;
  bool mLayoutOnResize = false;
  bool mEnableMouseOver = false;
  bool mEnableMultiTouch = false;
  bool mCursorHidden = false;
  bool mWindowOpen = false;
  bool mFullRedraw = true;

  IControl* mMouseCapture = nullptr;
  IControl* mMouseOver = nullptr;
  float mLastX = 0.f; // logical
  float mLastY = 0.f;

  std::map<std::string, std::shared_ptr<APIBitmap>> mBitmapCache; // name@scale
  std::map<std::string, FontFace> mFonts;
  FontFace mFallbackFont;
  bool mFallbackFontTried = false;

  cairo_surface_t* mBackBuffer = nullptr;
  cairo_t* mContext = nullptr; // only inside Draw
  std::function<double()> mClock;
};

} // namespace iplug::igraphics
