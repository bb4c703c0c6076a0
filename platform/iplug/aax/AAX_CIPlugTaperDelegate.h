#pragma once
// Texts and values of a host parameter taken from the framework parameter it stands for:
// the parameter's shape maps normalised values, its numeric display gives the texts.

#include "platform/aax/AAX_CParameter.h"
#include "platform/iplug/IParam.h"

namespace iplug {

class AAX_CIPlugTaperDelegate : public AAX_ITaperDelegate
{
public:
  explicit AAX_CIPlugTaperDelegate(const IParam& param) : mParam(param) {}

  std::string ValueToString(double normalized) const override;
  // A number in the parameter's units (a label after it is ignored); constrained.
  bool StringToValue(const char* text, double& normalized) const override;
  // Whole steps across the range for a stepped parameter; 0 for one that is not stepped.
  int32_t NumberOfSteps() const override;

private:
  const IParam& mParam;
};

} // namespace iplug
