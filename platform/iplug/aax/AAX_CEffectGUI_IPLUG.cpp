#include "platform/iplug/aax/AAX_CEffectGUI_IPLUG.h"

#include <cstdint>
#include <new>

#include "platform/iplug/aax/IPlugAAX.h"

namespace iplug {

IACFUnknown* AAX_CEffectGUI_IPLUG::Create()
{
  AAX_CEffectGUI_IPLUG* gui = new (std::nothrow) AAX_CEffectGUI_IPLUG();
  return gui ? static_cast<AAX_IEffectGUI*>(gui) : nullptr;
}

AAX_CEffectGUI_IPLUG::~AAX_CEffectGUI_IPLUG()
{
  if (mPlug)
  {
    CloseView();
    static_cast<AAX_IEffectParameters*>(mPlug)->Release();
  }
}

AAX_Result AAX_CEffectGUI_IPLUG::Initialize(AAX_IController* controller)
{
  if (mPlug)
    return AAX_SUCCESS;
  const AAX_Result result = AAX_CEffectGUI::Initialize(controller);
  if (result != AAX_SUCCESS)
    return result;
  mPlug = dynamic_cast<IPlugAAX*>(GetEffectParameters());
  if (!mPlug)
    return AAX_ERROR_NULL_OBJECT;
  static_cast<AAX_IEffectParameters*>(mPlug)->AddRef();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::Uninitialize()
{
  const AAX_Result result = AAX_CEffectGUI::Uninitialize(); // closes the view first
  if (mPlug)
  {
    static_cast<AAX_IEffectParameters*>(mPlug)->Release();
    mPlug = nullptr;
  }
  return result;
}

AAX_Result AAX_CEffectGUI_IPLUG::OpenView(AAX_IViewContainer* container)
{
  if (!mPlug)
    return AAX_ERROR_NULL_OBJECT;
  // Any other kind of container gets an editor without a window of the host's.
  void* parent = container->GetType() == AAX_eViewContainer_Type_X11Window ? container->GetPtr() : nullptr;
  mPlug->SetViewContainer(container);
  mPlug->OpenWindow(parent);
  container->SetViewSize(mPlug->GetEditorViewSize());
  return AAX_SUCCESS;
}

void AAX_CEffectGUI_IPLUG::CloseView()
{
  if (!mPlug)
    return;
  mPlug->CloseWindow();
  mPlug->SetViewContainer(nullptr);
}

AAX_Point AAX_CEffectGUI_IPLUG::ViewSize() const { return mPlug ? mPlug->GetEditorViewSize() : AAX_Point{}; }

} // namespace iplug
