#include "plugin/Varnel.h"

#include <memory>

#include "editor/GraphicsFactory.h"
#include "editor/LayoutFunction.h"
#include "platform/iplug/MakePlug.h"
#include "platform/wdl/mutex.h"
#include "config/VarnelConfig.h"
#include "plugin/VarnelParams.h"

Varnel::Varnel(const iplug::InstanceInfo& info) : iplug::IPlugAAX(info, varnel::MakeConfig())
{
  varnel::InitParameters(*this);
  mMakeGraphicsFunc = GraphicsFactory{this};
  mLayoutFunc = LayoutFunction{};
}

Varnel::~Varnel()
{
  // The main loop's timer reaches OnIdle and the meter queue: take it away before either goes.
  StopTimer();
}

namespace iplug {

IPlugAAX* MakePlug(const InstanceInfo& info)
{
  // One instance at a time is allocated and constructed in the process. The lock is released
  // on every way out, and a throwing constructor frees the memory again.
  static WDL_Mutex sCreationMutex;
  WDL_MutexLock lock(&sCreationMutex);
  std::unique_ptr<Varnel> plug(new Varnel(info));
  // Only a complete instance may be reached from the main loop's timer.
  plug->StartTimer();
  return plug.release();
}

} // namespace iplug
