#pragma once
// Makes effect instances the way the host's creation procedure does.

#include <memory>

#include "platform/iplug/InstanceInfo.h"
#include "platform/iplug/MakePlug.h"
#include "plugin/Varnel.h"

inline std::unique_ptr<Varnel> MakeVarnel()
{
  return std::unique_ptr<Varnel>(static_cast<Varnel*>(iplug::MakePlug(iplug::InstanceInfo{})));
}
