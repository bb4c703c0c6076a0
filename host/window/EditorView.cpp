/*
 * Holds two references to the plug-in's editor, the created object and the editor interface
 * queried from it. The constructor acquires and starts them, Open and Close attach and detach a
 * view container, and Release undoes everything in reverse order.
 */
#include "host/window/EditorView.h"

#include "host/instance/Bundle.h"
#include "host/HostError.h"
#include "host/instance/PluginInstance.h"

#include <string>

namespace varnel::host {

EditorView::EditorView(const Bundle& bundle, PluginInstance& instance)
{
  const AAX_CCreateObjectProc create = bundle.GetDescription().Procedure(kAAX_ProcPtrID_Create_EffectGUI);
  if (!create)
    throw HostError("the plug-in registers no editor");
  mUnknown = create();
  if (!mUnknown)
    throw HostError("the plug-in's editor could not be created");
  void* gui = nullptr;
  if (mUnknown->QueryInterface(IID_AAX_IEffectGUI, &gui) != ACF_OK || !gui)
  {
    // The destructor does not run for a constructor that throws, so the reference must be dropped
    // here.
    Release();
    throw HostError("the plug-in's editor object has no editor interface");
  }
  mGUI = static_cast<AAX_IEffectGUI*>(gui);
  AAX_Result result = mGUI->Initialize(&instance.Controller());
  if (result == AAX_SUCCESS)
  {
    // Set before the contents are created, so that a failure there still leads to Uninitialize,
    // while a failed Initialize does not.
    mInitialized = true;
    result = mGUI->CreateViewContents();
  }
  if (result != AAX_SUCCESS)
  {
    Release();
    throw HostError("the plug-in's editor failed to start (result " + std::to_string(result) + ")");
  }
}

EditorView::~EditorView() { Release(); }

// Detaches the view, uninitializes, then drops the interface before the object. Clearing the
// pointers and flags makes a repeated call do nothing.
void EditorView::Release()
{
  Close();
  if (mGUI)
  {
    if (mInitialized)
      mGUI->Uninitialize();
    mGUI->Release();
  }
  mInitialized = false;
  mGUI = nullptr;
  if (mUnknown)
    mUnknown->Release();
  mUnknown = nullptr;
}

void EditorView::Open(AAX_IViewContainer& container)
{
  // Detaches an earlier container first; if the new one is refused, the view stays closed.
  Close();
  const AAX_Result result = mGUI->SetViewContainer(&container);
  if (result != AAX_SUCCESS)
    throw HostError("the plug-in's editor did not open (result " + std::to_string(result) + ")");
  mOpen = true;
}

void EditorView::Close()
{
  if (mOpen && mGUI)
    mGUI->SetViewContainer(nullptr);
  mOpen = false;
}

AAX_Point EditorView::Size() const
{
  AAX_Point size;
  if (mGUI)
    mGUI->GetViewSize(&size);
  return size;
}

void EditorView::CopyPixels(uint8_t* pixels, int width, int height, int stride) const
{
  const AAX_Result result = mGUI ? mGUI->GetViewPixels(pixels, width, height, stride) : AAX_ERROR_NULL_OBJECT;
  if (result != AAX_SUCCESS)
    throw HostError("the plug-in's editor gave no picture of " + std::to_string(width) + " x " +
                    std::to_string(height) + " pixels (result " + std::to_string(result) + ")");
}

} // namespace varnel::host
