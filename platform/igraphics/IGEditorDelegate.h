#pragma once
// The editor delegate with a graphics object: makes the editor from the installed factory and
// layout at each opening, deletes it at each closing, remembers its size and scale in between,
// and moves parameter values into its controls.

#include <functional>

#include "platform/iplug/IEditorDelegate.h"

namespace iplug::igraphics {

class IGraphics;

class IGEditorDelegate : public iplug::IEditorDelegate
{
public:
  explicit IGEditorDelegate(int nParams);
  ~IGEditorDelegate() override;

  // Every call: [main], but the editor state's (de)serialisation: [control].

  // Filled by the plug-in's constructor; an empty factory means no editor opens.
  std::function<IGraphics*()> mMakeGraphicsFunc;
  std::function<void(IGraphics*)> mLayoutFunc;

  // Runs the factory; null without one.
  IGraphics* CreateGraphics();
  void LayoutUI(IGraphics* graphics);
  IGraphics* GetUI() const { return mGraphics; }

  // parent: the X11 window to open in, cast through uintptr_t; null draws offscreen.
  // Returns the editor's own window handle (null offscreen or when no editor could be made).
  void* OpenWindow(void* parent) override;
  void CloseWindow() override;

  // Sets every control bound to paramIdx (clamped to 0..1, no action runs), then notifies.
  void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) override;

  // editorWidth (int32), editorHeight (int32), editorScale (float32).
  bool SerializeEditorState(IByteChunk& chunk) const override;
  int UnserializeEditorState(const IByteChunk& chunk, int startPos) override;

  // The graphics object resized its view; the plug-in format tells the host's view about it.
  virtual void EditorResizeFromUI(int viewWidth, int viewHeight, bool needsPlatformResize);

  // Width, height and draw scale remembered from the last closing or restore (0, 0, 0 at first).
  int GetRememberedWidth() const { return mRememberedWidth; }
  int GetRememberedHeight() const { return mRememberedHeight; }
  float GetRememberedScale() const { return mRememberedScale; }

private:
  IGraphics* mGraphics = nullptr;
  int mRememberedWidth = 0;
  int mRememberedHeight = 0;
  float mRememberedScale = 0.f;
};

} // namespace iplug::igraphics
