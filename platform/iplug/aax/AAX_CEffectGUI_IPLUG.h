#pragma once
// The host's editor object: opens the plug-in's editor in the host's view container and closes
// it again, through the plug-in's editor delegate.

#include "platform/aax/AAX_CEffectGUI.h"

namespace iplug {

class IPlugAAX;

class AAX_CEffectGUI_IPLUG : public AAX_CEffectGUI
{
public:
  // Creation procedure 1: a new editor object holding one reference; null when none was made.
  static IACFUnknown* Create();

  ~AAX_CEffectGUI_IPLUG() override;

  // Also keeps the instance alive until Uninitialize.
  AAX_Result Initialize(AAX_IController* controller) override;
  AAX_Result Uninitialize() override;
  AAX_Result GetViewPixels(uint8_t* pixels, int32_t width, int32_t height, int32_t stride) const override;

protected:
  AAX_Result OpenView(AAX_IViewContainer* container) override;
  void CloseView() override;
  AAX_Point ViewSize() const override;

private:
  IPlugAAX* mPlug = nullptr; // one reference held while set
};

} // namespace iplug
