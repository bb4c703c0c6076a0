/*
 * Carries parameter changes between the host side and the editor. Values from the host side wait
 * in a queue until the timer passes them to the editor's controls, while editor changes go
 * directly to the parameter and then the host.
 */
#include "platform/iplug/IPlugAPIBase.h"

#include "platform/iplug/IPlugTimer.h"

namespace iplug {

IPlugAPIBase::IPlugAPIBase(const Config& config) : IPluginBase(config) {}

// The timer's callback captures this, so it is stopped before the members are destroyed.
IPlugAPIBase::~IPlugAPIBase() { StopTimer(); }

void IPlugAPIBase::StartTimer()
{
  if (!mTimer)
    mTimer = std::make_unique<Timer>([this](Timer& timer) { OnTimer(timer); }, kTimerIntervalMs);
}

void IPlugAPIBase::StopTimer() { mTimer.reset(); }

bool IPlugAPIBase::IsTimerRunning() const { return mTimer && mTimer->IsRunning(); }

void IPlugAPIBase::SendParameterValueFromUI(int paramIdx, double normalizedValue)
{
  IParam* param = GetParam(paramIdx);
  if (!param)
    return;
  param->SetNormalized(normalizedValue);
  // Read back from the parameter, so the host receives the stepped and clamped value.
  InformHostOfParamChange(paramIdx, param->GetNormalized());
  OnParamChange(paramIdx, kUI, -1);
}

void IPlugAPIBase::SendParameterValueFromAPI(int paramIdx, double value, bool normalized)
{
  const IParam* param = GetParam(paramIdx);
  if (!param)
    return;
  // Converted to a plain value here because OnTimer forwards it as not normalised.
  mParamChangeFromProcessor.Push(ParamTuple(paramIdx, normalized ? param->FromNormalized(value) : value));
}

void IPlugAPIBase::OnTimer(Timer& timer)
{
  (void)timer;
  ParamTuple change;
  while (mParamChangeFromProcessor.Pop(change))
    SendParameterValueFromDelegate(change.idx, change.value, false);
  OnIdle();
}

} // namespace iplug
