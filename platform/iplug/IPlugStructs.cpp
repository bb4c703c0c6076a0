/*
 * Totals channel counts over the buses of one configuration and owns the bus records, which the
 * destructor deletes.
 */
#include "platform/iplug/IPlugStructs.h"

#include <memory>

namespace iplug {

IOConfig::~IOConfig()
{
  mBuses[kInput].Empty(true);
  mBuses[kOutput].Empty(true);
}

void IOConfig::AddBusInfo(ERoute direction, int nChannels)
{
  // The unique_ptr keeps ownership until Add has returned, so an exception from Add does not leak
  // the bus.
  auto bus = std::make_unique<IBusInfo>(direction, nChannels);
  mBuses[direction].Add(bus.get());
  bus.release();
}

int IOConfig::NChansOnBusSAFE(ERoute direction, int index) const
{
  const IBusInfo* bus = GetBusInfo(direction, index);
  return bus ? bus->NChans() : 0;
}

int IOConfig::GetTotalNChannels(ERoute direction) const
{
  int total = 0;
  for (int i = 0; i < NBuses(direction); ++i)
    total += NChansOnBusSAFE(direction, i);
  return total;
}

} // namespace iplug
