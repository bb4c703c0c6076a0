#pragma once
// One parameter change in flight between threads: index and value.

#include "platform/iplug/IPlugConstants.h"

namespace iplug {

struct ParamTuple
{
  int idx = kNoParameter;
  double value = 0.0;

  ParamTuple() = default;
  ParamTuple(int paramIdx, double paramValue) : idx(paramIdx), value(paramValue) {}
};

} // namespace iplug
