#pragma once
// The host's top-level X window that holds the plug-in's editor: the view container the
// editor opens in, sized as the editor asks and not resizable by the user. Its display
// connection is served by the host's run loop; closing the window only raises a flag.

#include "platform/aax/AAX_Interfaces.h"

struct _XDisplay;

namespace varnel::host {

class RunLoop;

class EditorWindow final : public AAX_IViewContainer
{
public:
  // Throws HostError when there is no X display or the window cannot be made.
  EditorWindow(RunLoop& loop, const char* title, int width, int height);
  ~EditorWindow();
  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;

  int32_t GetType() override { return AAX_eViewContainer_Type_X11Window; }
  void* GetPtr() override;
  AAX_Result SetViewSize(const AAX_Point& size) override;

  // The user closed the window (or it went away).
  bool CloseRequested() const { return mCloseRequested; }
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }

private:
  static void OnReadable(void* context);
  void HandleEvents();
  void FixSize(int width, int height);

  RunLoop& mLoop;
  _XDisplay* mDisplay = nullptr;
  unsigned long mWindow = 0;
  unsigned long mDeleteMessage = 0;
  void* mPreviousErrorHandler = nullptr;
  int mWatchId = 0;
  int mWidth = 0;
  int mHeight = 0;
  bool mCloseRequested = false;
  bool mDestroyed = false;
};

} // namespace varnel::host
