#pragma once
// Audio bus layouts parsed from a channel-I/O text such as "1-1 1.2-2".

#include "platform/iplug/IPlugConstants.h"
#include "platform/wdl/ptrlist.h"

namespace iplug {

// One bus: its direction and its channel count.
class IBusInfo
{
public:
  IBusInfo(ERoute direction, int nChannels) : mDirection(direction), mNChannels(nChannels) {}

  ERoute GetDirection() const { return mDirection; }
  int NChans() const { return mNChannels; }

private:
  ERoute mDirection;
  int mNChannels;
};

// One channel configuration: its input buses and its output buses, in text order.
class IOConfig
{
public:
  IOConfig() = default;
  ~IOConfig();
  IOConfig(const IOConfig&) = delete;
  IOConfig& operator=(const IOConfig&) = delete;

  void AddBusInfo(ERoute direction, int nChannels);
  const IBusInfo* GetBusInfo(ERoute direction, int index) const { return mBuses[direction].Get(index); }
  // 0 for a bus that does not exist.
  int NChansOnBusSAFE(ERoute direction, int index) const;
  int NBuses(ERoute direction) const { return mBuses[direction].GetSize(); }
  int GetTotalNChannels(ERoute direction) const;

private:
  WDL_PtrList<IBusInfo> mBuses[2]; // owned; [kInput], [kOutput]
};

} // namespace iplug
