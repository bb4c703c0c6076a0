#pragma once
// The editor's view of a plug-in: the parameter list, the change notifications that run on
// parameter changes and restores, and the calls an editor makes towards the plug-in.
// It owns the parameter objects, created in their default state at construction.

#include "platform/iplug/IParam.h"
#include "platform/iplug/IPlugConstants.h"
#include "platform/wdl/ptrlist.h"

namespace iplug {

class IByteChunk;

class IEditorDelegate
{
public:
  explicit IEditorDelegate(int nParams);
  virtual ~IEditorDelegate();
  IEditorDelegate(const IEditorDelegate&) = delete;
  IEditorDelegate& operator=(const IEditorDelegate&) = delete;

  // Null for an index outside 0..NParams()-1.
  IParam* GetParam(int paramIdx) const { return mParams.Get(paramIdx); }
  int NParams() const { return mParams.GetSize(); }

  // Threads as in platform/aax/AAX_Interfaces.h. Parameter notifications run on the thread
  // that made the change: [control] for the host and restores, [main] for the editor.

  // The three-argument form forwards to the one-argument form; the source is dropped.
  virtual void OnParamChange(int paramIdx, EParamSource source, int sampleOffset = -1);
  virtual void OnParamChange(int paramIdx) { (void)paramIdx; }
  // Per-index notification for the user interface; nothing by default.
  virtual void OnParamChangeUI(int paramIdx, EParamSource source = kUnknown)
  {
    (void)paramIdx;
    (void)source;
  }
  // For every index in order: OnParamChange(i, source, -1), then OnParamChangeUI(i, source).
  virtual void OnParamReset(EParamSource source);
  // Sends every parameter's normalised value to the editor's controls. [main]
  virtual void OnRestoreState();
  virtual void OnUIOpen();         // [main]
  virtual void OnUIClose() {}      // [main]

  // Sets the editor's controls bound to paramIdx; the parameter itself is not changed. [main]
  virtual void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized);
  // An editor control changed a parameter (normalised value). [main]
  virtual void SendParameterValueFromUI(int paramIdx, double normalizedValue);
  virtual void BeginInformHostOfParamChangeFromUI(int paramIdx) { (void)paramIdx; } // [main]
  virtual void EndInformHostOfParamChangeFromUI(int paramIdx) { (void)paramIdx; }   // [main]

  // [main]
  virtual void* OpenWindow(void* parent)
  {
    (void)parent;
    return nullptr;
  }
  virtual void CloseWindow() {} // [main]

  // The editor's part of the state; nothing by default. [control]
  virtual bool SerializeEditorState(IByteChunk& chunk) const
  {
    (void)chunk;
    return true;
  }
  virtual int UnserializeEditorState(const IByteChunk& chunk, int startPos)
  {
    (void)chunk;
    return startPos;
  }

  // The editor size the plug-in was configured with, and the limits of any resize.
  void SetEditorSize(int width, int height);
  void SetSizeConstraints(int minWidth, int maxWidth, int minHeight, int maxHeight);
  int GetEditorWidth() const { return mEditorWidth; }
  int GetEditorHeight() const { return mEditorHeight; }
  int GetMinWidth() const { return mMinWidth; }
  int GetMaxWidth() const { return mMaxWidth; }
  int GetMinHeight() const { return mMinHeight; }
  int GetMaxHeight() const { return mMaxHeight; }

private:
  WDL_PtrList<IParam> mParams; // owned
  int mEditorWidth = 0;
  int mEditorHeight = 0;
  int mMinWidth = 0;
  int mMaxWidth = 0;
  int mMinHeight = 0;
  int mMaxHeight = 0;
};

} // namespace iplug
