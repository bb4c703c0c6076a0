/*
 * Ties an editor's open and close hooks to the host's container: SetViewContainer is the one path
 * by which a view opens or closes, and Uninitialize takes it too.
 */
#include "platform/aax/AAX_CEffectGUI.h"

ACFRESULT AAX_CEffectGUI::InternalQueryInterface(acfIID iid, void** ppOut)
{
  if (!ppOut)
    return ACF_E_POINTER;
  if (iid == IID_IACFUnknown || iid == IID_AAX_IEffectGUI)
  {
    *ppOut = static_cast<AAX_IEffectGUI*>(this);
    InternalAddRef();
    return ACF_OK;
  }
  return CACFUnknown::InternalQueryInterface(iid, ppOut);
}

AAX_Result AAX_CEffectGUI::Initialize(AAX_IController* controller)
{
  if (!controller)
    return AAX_ERROR_NULL_OBJECT;
  mController = controller;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::Uninitialize()
{
  // Runs before the controller is dropped, so a CloseView override can still reach it through
  // GetController.
  SetViewContainer(nullptr);
  mController = nullptr;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::SetViewContainer(AAX_IViewContainer* container)
{
  if (mViewContainer)
  {
    CloseView();
    mViewContainer = nullptr;
  }
  if (!container)
    return AAX_SUCCESS;
  // Stored before OpenView so that the hook can already use GetViewContainer.
  mViewContainer = container;
  const AAX_Result result = OpenView(container);
  // A failed open forgets the container, so the next call does not run CloseView for it.
  if (result != AAX_SUCCESS)
    mViewContainer = nullptr;
  return result;
}

AAX_Result AAX_CEffectGUI::GetViewSize(AAX_Point* size) const
{
  if (!size)
    return AAX_ERROR_NULL_OBJECT;
  *size = ViewSize();
  return AAX_SUCCESS;
}
