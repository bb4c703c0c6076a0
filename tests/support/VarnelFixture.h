#pragma once
// Makes effect instances the way the host's creation procedure does, and reads their values.

#include <memory>

#include "platform/iplug/InstanceInfo.h"
#include "platform/iplug/MakePlug.h"
#include "plugin/Varnel.h"
#include "tests/support/StateLayout.h"

inline std::unique_ptr<Varnel> MakeVarnel()
{
  return std::unique_ptr<Varnel>(static_cast<Varnel*>(iplug::MakePlug(iplug::InstanceInfo{})));
}

// Every parameter's value, in index order.
inline testsupport::ParamValues ValuesOf(const Varnel& varnel)
{
  testsupport::ParamValues values{};
  for (int i = 0; i < kNumParams; ++i)
    values[i] = varnel.GetParam(i)->Value();
  return values;
}
