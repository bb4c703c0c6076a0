#pragma once
// The plug-in as a plug-in format sees it: parameter changes towards the host, the queue of
// host changes for the editor and the 20 ms timer that drains it and then runs OnIdle.

#include <memory>

#include "platform/iplug/IPlugQueue.h"
#include "platform/iplug/IPluginBase.h"
#include "platform/iplug/ParamTuple.h"

namespace iplug {

class Timer;

class IPlugAPIBase : public IPluginBase
{
public:
  static constexpr int kParamChangeQueueSize = 512;
  static constexpr int kTimerIntervalMs = 20;

  explicit IPlugAPIBase(const Config& config);
  ~IPlugAPIBase() override;

  // Threads as in platform/aax/AAX_Interfaces.h.

  // Stores the value, asks the host to follow, then OnParamChange with source kUI. [main]
  void SendParameterValueFromUI(int paramIdx, double normalizedValue) override;
  void BeginInformHostOfParamChangeFromUI(int paramIdx) override { BeginInformHostOfParamChange(paramIdx); } // [main]
  void EndInformHostOfParamChangeFromUI(int paramIdx) override { EndInformHostOfParamChange(paramIdx); }     // [main]

  // Queues a value for the editor (plain value unless normalized); a full queue drops it.
  // Safe from one producer thread: the host's parameter thread. [control]
  void SendParameterValueFromAPI(int paramIdx, double value, bool normalized);

  // The 20 ms timer on the host's run loop. It is started once the instance is fully built
  // (by the factory) and stopped before destruction begins (by the final release or the
  // plug-in's destructor): it fires on the main thread, which must never call into a
  // half-built or half-destroyed instance. Both are idempotent. [main]
  void StartTimer();
  void StopTimer();
  bool IsTimerRunning() const;

  // Runs on the timer after the queued parameter changes reached the editor; nothing by default. [main]
  virtual void OnIdle() {}
  // Drains the parameter queue into the editor, then OnIdle. [main]
  void OnTimer(Timer& timer);

  // Towards the host; the format wrapper implements them. Normalised value. [main]
  virtual void InformHostOfParamChange(int paramIdx, double normalizedValue)
  {
    (void)paramIdx;
    (void)normalizedValue;
  }
  virtual void BeginInformHostOfParamChange(int paramIdx) { (void)paramIdx; }
  virtual void EndInformHostOfParamChange(int paramIdx) { (void)paramIdx; }

private:
  IPlugQueue<ParamTuple> mParamChangeFromProcessor{kParamChangeQueueSize};
  std::unique_ptr<Timer> mTimer; // last member: stops before the queue goes
};

} // namespace iplug
