#pragma once
// Base of a plug-in's editor object: keeps the controller and the host's view container,
// and is reference counted like every host-visible object.

#include "platform/aax/AAX_Interfaces.h"
#include "platform/aax/CACFUnknown.h"

class AAX_CEffectGUI : public AAX_IEffectGUI, public CACFUnknown
{
public:
  AAX_CEffectGUI() = default;
  ~AAX_CEffectGUI() override = default;

  ACFRESULT QueryInterface(acfIID iid, void** ppOut) override { return InternalQueryInterface(iid, ppOut); }
  uint32_t AddRef() override { return InternalAddRef(); }
  uint32_t Release() override { return InternalRelease(); }
  ACFRESULT InternalQueryInterface(acfIID iid, void** ppOut) override;

  AAX_Result Initialize(AAX_IController* controller) override;
  // Closes the view, then forgets the controller.
  AAX_Result Uninitialize() override;
  AAX_Result CreateViewContents() override { return AAX_SUCCESS; }
  // Closes any open view, then opens in the new container (null leaves it closed).
  AAX_Result SetViewContainer(AAX_IViewContainer* container) override;
  AAX_Result DeleteViewContainer() override { return SetViewContainer(nullptr); }
  AAX_Result GetViewSize(AAX_Point* size) const override;
  // No frame by default.
  AAX_Result GetViewPixels(uint8_t*, int32_t, int32_t, int32_t) const override { return AAX_ERROR_UNIMPLEMENTED; }

protected:
  // Open the editor into the container's window / close it; nothing by default.
  virtual AAX_Result OpenView(AAX_IViewContainer* container)
  {
    (void)container;
    return AAX_SUCCESS;
  }
  virtual void CloseView() {}
  virtual AAX_Point ViewSize() const { return {}; }

  AAX_IController* GetController() const { return mController; }
  AAX_IEffectParameters* GetEffectParameters() const { return mController ? mController->GetEffectParameters() : nullptr; }
  AAX_IViewContainer* GetViewContainer() const { return mViewContainer; }

private:
  AAX_IController* mController = nullptr;
  AAX_IViewContainer* mViewContainer = nullptr;
};
