#pragma once
// The plug-in's editor object as a host holds it: made through creation procedure 1 for one
// instance, its view opened in a view container and closed again, its frame copied out.

#include "platform/aax/AAX_Interfaces.h"

#include <cstdint>
#include <vector>

namespace varnel::host {

class Bundle;
class PluginInstance;

// A container with no window: the editor draws offscreen.
class OffscreenContainer final : public AAX_IViewContainer
{
public:
  int32_t GetType() override { return AAX_eViewContainer_Type_NULL; }
  void* GetPtr() override { return nullptr; }
  AAX_Result SetViewSize(const AAX_Point&) override { return AAX_SUCCESS; }
};

class EditorView
{
public:
  // Throws HostError when the bundle offers no editor or it cannot be initialised.
  EditorView(const Bundle& bundle, PluginInstance& instance);
  ~EditorView();
  EditorView(const EditorView&) = delete;
  EditorView& operator=(const EditorView&) = delete;

  // The container must outlive the opening; throws HostError.
  void Open(AAX_IViewContainer& container);
  void Close();
  bool IsOpen() const { return mOpen; }

  // The view's size in points (horz x vert).
  AAX_Point Size() const;
  // The current frame, premultiplied ARGB32 rows of `stride` bytes; throws HostError.
  void CopyPixels(uint8_t* pixels, int width, int height, int stride) const;

private:
  void Release();

  IACFUnknown* mUnknown = nullptr;
  AAX_IEffectGUI* mGUI = nullptr;
  bool mInitialized = false;
  bool mOpen = false;
};

} // namespace varnel::host
