/*
 * Turns the channel configuration text into bus lists and keeps one sample buffer for each channel
 * of the widest configuration. The constructor parses the text and sizes the channel arrays from
 * the maxima, leaving the pointers null. SetBlockSize then sizes the buffers and fills in the
 * pointers, so it must run before ProcessBuffers passes them to ProcessBlock.
 */
#include "platform/iplug/IPlugProcessor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace iplug {

namespace {

// Adds one bus per "."-separated count of one side ("1.2"); counts of 0 are not listed.
void AddBuses(IOConfig& config, ERoute direction, const char* begin, const char* end)
{
  const char* p = begin;
  while (p < end)
  {
    const char* busEnd = std::find(p, end, '.');
    const std::string text(p, busEnd);
    // Copied to a string so that strtol stops at this count; text that does not start with a
    // number reads as 0 and adds no bus.
    const int nChannels = static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
    if (nChannels > 0)
      config.AddBusInfo(direction, nChannels);
    // Steps over the dot, or the loop would find the same one forever.
    p = busEnd == end ? end : busEnd + 1;
  }
}

} // namespace

IPlugProcessor::IPlugProcessor(const Config& config)
  : mChannelIOStr(config.channelIOStr ? config.channelIOStr : "")
{
  try
  {
    int nInChans = 0, nOutChans = 0, nInBuses = 0, nOutBuses = 0;
    ParseChannelIOStr(mChannelIOStr.c_str(), mIOConfigs, nInChans, nOutChans, nInBuses, nOutBuses);
    for (ERoute direction : {kInput, kOutput})
    {
      const size_t n = static_cast<size_t>(direction == kInput ? nInChans : nOutChans);
      mChannelData[direction].resize(n);
      mChannelPtrs[direction].assign(n, nullptr);
      mChannelConnected[direction].assign(n, 0);
    }
  }
  catch (...)
  {
    // Parsing may have added configurations before the exception, and the class destructor will
    // not run to delete them.
    mIOConfigs.Empty(true);
    throw;
  }
  mLatency.store(config.latency, std::memory_order_relaxed);
}

IPlugProcessor::~IPlugProcessor() { mIOConfigs.Empty(true); }

void IPlugProcessor::ProcessBlock(double** inputs, double** outputs, int nFrames)
{
  (void)inputs;
  (void)outputs;
  (void)nFrames;
}

void IPlugProcessor::SetBlockSize(int blockSize)
{
  mBlockSize = std::max(mBlockSize, blockSize);
  for (ERoute direction : {kInput, kOutput})
  {
    for (size_t c = 0; c < mChannelData[direction].size(); ++c)
    {
      std::vector<double>& data = mChannelData[direction][c];
      data.resize(static_cast<size_t>(mBlockSize)); // within the capacity: no reallocation
      std::fill(data.begin(), data.end(), 0.0);
      // Taken after the resize, which moves the samples if it exceeds the capacity.
      mChannelPtrs[direction][c] = data.data();
    }
  }
}

void IPlugProcessor::ReserveBlockSize(int capacity)
{
  for (ERoute direction : {kInput, kOutput})
  {
    for (size_t c = 0; c < mChannelData[direction].size(); ++c)
    {
      std::vector<double>& data = mChannelData[direction][c];
      // Reserving can move the samples too, so pointers already in use are renewed below. A
      // negative capacity counts as 0, since the cast would make it huge.
      data.reserve(static_cast<size_t>(std::max(capacity, 0)));
      // Channels stay unset until the first block size.
      if (mBlockSize > 0)
        mChannelPtrs[direction][c] = data.data();
    }
  }
}

double* IPlugProcessor::GetChannel(ERoute direction, int channel) const
{
  // The result is also null for a valid channel until the first SetBlockSize.
  return channel >= 0 && channel < MaxNChannels(direction) ? mChannelPtrs[direction][static_cast<size_t>(channel)]
                                                           : nullptr;
}

void IPlugProcessor::SetChannelConnections(ERoute direction, int firstChannel, int nChannels, bool connected)
{
  // Clips the span to existing channels: with 2 channels, a first channel of 1 and a count of 4
  // touch only channel 1.
  const int end = std::min(firstChannel + nChannels, MaxNChannels(direction));
  for (int c = std::max(firstChannel, 0); c < end; ++c)
    mChannelConnected[direction][static_cast<size_t>(c)] = connected ? 1 : 0;
}

bool IPlugProcessor::IsChannelConnected(ERoute direction, int channel) const
{
  return channel >= 0 && channel < MaxNChannels(direction) && mChannelConnected[direction][static_cast<size_t>(channel)];
}

int IPlugProcessor::NChannelsConnected(ERoute direction) const
{
  return static_cast<int>(std::count(mChannelConnected[direction].begin(), mChannelConnected[direction].end(), 1));
}

int IPlugProcessor::ParseChannelIOStr(const char* channelIOStr, WDL_PtrList<IOConfig>& configs, int& totalNInChans,
                                      int& totalNOutChans, int& totalNInBuses, int& totalNOutBuses)
{
  // Cleared before the null test, so the caller gets zeros even without a string.
  totalNInChans = totalNOutChans = totalNInBuses = totalNOutBuses = 0;
  if (!channelIOStr)
    return 0;
  int nConfigs = 0;
  const char* p = channelIOStr;
  const char* const strEnd = p + std::strlen(p);
  while (p < strEnd)
  {
    while (p < strEnd && *p == ' ')
      ++p;
    const char* itemEnd = std::find(p, strEnd, ' ');
    // Only trailing blanks were left, so there is no further item.
    if (itemEnd == p)
      break;
    // Without a dash, find returns itemEnd and the whole item describes inputs.
    const char* dash = std::find(p, itemEnd, '-');
    auto config = std::make_unique<IOConfig>();
    AddBuses(*config, kInput, p, dash);
    if (dash != itemEnd)
      AddBuses(*config, kOutput, dash + 1, itemEnd);
    // Each maximum is taken separately: "1-2 2-1" gives 2 inputs and 2 outputs, though neither
    // item has both.
    totalNInChans = std::max(totalNInChans, config->GetTotalNChannels(kInput));
    totalNOutChans = std::max(totalNOutChans, config->GetTotalNChannels(kOutput));
    totalNInBuses = std::max(totalNInBuses, config->NBuses(kInput));
    totalNOutBuses = std::max(totalNOutBuses, config->NBuses(kOutput));
    // Ownership passes to the list only once Add has succeeded; until then the unique_ptr deletes
    // the configuration on an exception.
    configs.Add(config.get());
    config.release();
    ++nConfigs;
    p = itemEnd;
  }
  return nConfigs;
}

} // namespace iplug
