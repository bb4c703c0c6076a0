/*
 * Connects the framework's plug-in to the AAX host: parameters, saved state, latency, editor size
 * and audio. EffectInit must run first, since it creates the host parameters and fixes the channel
 * layout that RenderAudio relies on. Parameter edits from the editor go to the host as normalised
 * values, and the host's update comes back through UpdateParameterNormalizedValue, which sets the
 * framework parameter and notifies the editor and the plug-in. The bypass flag, the values sent by
 * the delegate and the change counter are atomics, so threads can share them without a lock.
 */
#include "platform/iplug/aax/IPlugAAX.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/aax/AAX_CParameter.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/iplug/IByteChunk.h"
#include "platform/iplug/MakePlug.h"
#include "platform/iplug/aax/AAX_CIPlugTaperDelegate.h"

namespace iplug {

namespace {

// Values closer than this (compared as floats) count as the same in a chunk comparison.
constexpr float kChunkCompareTolerance = 1e-5f;

int ChannelCount(AAX_EStemFormat format) { return AAX_STEM_FORMAT_CHANNEL_COUNT(format); }

// Room kept in the channel buffers; a larger host block still grows them.
constexpr int kReservedBlockSize = 8192;

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

} // namespace

// The base classes are built before the members, so the channel and parameter counts used here are
// already known. The delegate values start at zero, not at the parameters' defaults.
IPlugAAX::IPlugAAX(const InstanceInfo&, const Config& config)
  : IPlugAPIBase(config)
  , IPlugProcessor(config)
  , mBypassDelay(MaxNChannels(kOutput))
  , mDelegateValues(std::make_unique<std::atomic<double>[]>(static_cast<size_t>(NParams())))
{
}

IPlugAAX::~IPlugAAX() = default;

// Exceptions from the plug-in's factory are turned into null here, so none crosses into the host.
// The cast selects one interface base, because the class reaches IACFUnknown through an interface
// and not as a plain object pointer.
IACFUnknown* IPlugAAX::Create()
{
  try
  {
    IPlugAAX* plug = MakePlug(InstanceInfo{});
    return plug ? static_cast<AAX_IEffectParameters*>(plug) : nullptr;
  }
  catch (...)
  {
    return nullptr;
  }
}

void IPlugAAX::OnLastRelease() { StopTimer(); }

// Host identifiers are the index plus one in decimal, so parameter 0 is "1" and parameter 11 is
// "12". Returns false for an unknown index or a parameter without a type; such parameters are
// never registered with the host, and callers skip them.
bool IPlugAAX::GetHostParamID(int paramIdx, char (&id)[16]) const
{
  const IParam* param = GetParam(paramIdx);
  if (!param || param->Type() == IParam::kTypeNone)
    return false;
  std::snprintf(id, sizeof(id), "%d", paramIdx + 1);
  return true;
}

AAX_Result IPlugAAX::EffectInit()
{
  // Bypass has its own fixed identifier and no framework parameter behind it; it is handled
  // separately when updates arrive.
  AddParameter(std::make_unique<AAX_CParameter>(kAAX_ParamID_MasterBypass, "Master Bypass", 0.0,
                                                std::make_unique<AAX_CSwitchTaperDelegate>()));
  for (int i = 0; i < NParams(); ++i)
  {
    char id[16];
    if (!GetHostParamID(i, id))
      continue;
    const IParam* param = GetParam(i);
    AAX_CParameter* hostParam = AddParameter(std::make_unique<AAX_CParameter>(
      id, param->GetName(), param->GetDefault(true), std::make_unique<AAX_CIPlugTaperDelegate>(*param)));
    // The host parameter was created with the default, but the framework parameter may already
    // hold another value, so the current one is copied over.
    if (hostParam)
      hostParam->SetNormalizedValue(param->GetNormalized());
  }

  // The main channels come first; the side chain sits right after the widest main input.
  AAX_EStemFormat inFormat = AAX_eStemFormat_Stereo;
  // Stereo is the fallback when there is no controller or when it cannot report a format.
  AAX_EStemFormat outFormat = AAX_eStemFormat_Stereo;
  if (AAX_IController* controller = Controller().Get())
  {
    if (controller->GetInputStemFormat(&inFormat) != AAX_SUCCESS)
      inFormat = AAX_eStemFormat_Stereo;
    if (controller->GetOutputStemFormat(&outFormat) != AAX_SUCCESS)
      outFormat = AAX_eStemFormat_Stereo;
  }
  // Takes the largest first input bus over all configurations, so the side chain keeps one fixed
  // channel index whichever configuration is active.
  int widestMainInput = 0;
  for (int c = 0; c < NIOConfigs(); ++c)
    widestMainInput = std::max(widestMainInput, GetIOConfigs().Get(c)->NChansOnBusSAFE(kInput, 0));
  mSideChainChannel = widestMainInput;
  // With a widest main input of 2, a mono instance gets 1 main input, channel 1 stays unconnected
  // and the side chain is channel 2. With a widest main input of 1, a stereo instance is cut to 1
  // main input and the side chain is channel 1.
  mNumMainInputs = Clamp(ChannelCount(inFormat), 0, std::min(widestMainInput, MaxNChannels(kInput)));
  mNumMainOutputs = Clamp(ChannelCount(outFormat), 0, MaxNChannels(kOutput));
  // Everything is disconnected first and the main channels are then connected, so channels beyond
  // the host's format are left marked as unconnected.
  SetChannelConnections(kInput, 0, MaxNChannels(kInput), false);
  SetChannelConnections(kInput, 0, mNumMainInputs, true);
  SetChannelConnections(kOutput, 0, MaxNChannels(kOutput), false);
  SetChannelConnections(kOutput, 0, mNumMainOutputs, true);

  // Host blocks up to this size then never allocate on the render thread.
  ReserveBlockSize(kReservedBlockSize);

  float sampleRate = 0.f;
  if (Controller().GetSampleRate(&sampleRate) == AAX_SUCCESS)
    SetSampleRate(static_cast<double>(sampleRate));
  // Called last, so that the plug-in's reset sees the final channel connections, reserved buffers
  // and sample rate.
  OnReset();
  return AAX_SUCCESS;
}

// The host's value is stored by the base class first and then applied to the framework.
// Identifiers that are not registered and values that are not finite are refused before anything
// changes; finite values outside the range are clamped.
AAX_Result IPlugAAX::UpdateParameterNormalizedValue(AAX_CParamID id, double normalized)
{
  if (!FindParameter(id))
    return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!std::isfinite(normalized))
    return AAX_ERROR_INVALID_ARGUMENT;
  normalized = AAX_CParameter::ClampNormalized(normalized);
  const AAX_Result result = AAX_CEffectParameters::UpdateParameterNormalizedValue(id, normalized);
  if (result != AAX_SUCCESS)
    return result;

  if (std::strcmp(id, kAAX_ParamID_MasterBypass) == 0)
  {
    // Bypass is a switch held as a number: 0.5 and above is on. RenderAudio reads this flag.
    mHostBypassed.store(normalized >= 0.5, std::memory_order_relaxed);
    return AAX_SUCCESS;
  }
  int number = 0;
  const char* end = id + std::strlen(id);
  const auto parsed = std::from_chars(id, end, number);
  // The whole text must be a number, so "12" maps to index 11 while "12a" maps to nothing. An
  // identifier without a framework parameter still succeeds, because the base class has already
  // taken the value.
  IParam* param = (parsed.ec == std::errc() && parsed.ptr == end) ? GetParam(number - 1) : nullptr;
  if (!param)
    return AAX_SUCCESS;
  const int paramIdx = number - 1;
  param->SetNormalized(normalized);
  // The value is read back from the parameter, so the editor receives what was really stored, in
  // the parameter's own units.
  SendParameterValueFromAPI(paramIdx, param->Value(), false);
  OnParamChange(paramIdx, kHost, -1);
  return AAX_SUCCESS;
}

// There is a single chunk, at index 0, identified by the plug-in's unique ID.
AAX_Result IPlugAAX::GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const
{
  if (!chunkID)
    return AAX_ERROR_NULL_OBJECT;
  if (index != 0)
  {
    *chunkID = 0;
    return AAX_ERROR_INVALID_CHUNK_INDEX;
  }
  *chunkID = static_cast<AAX_CTypeID>(GetUniqueID());
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) const
{
  if (!size)
    return AAX_ERROR_NULL_OBJECT;
  if (chunkID != static_cast<AAX_CTypeID>(GetUniqueID()))
  {
    *size = 0;
    return AAX_ERROR_INVALID_CHUNK_ID;
  }
  // The state is serialised just to measure it, so the size matches what GetChunk writes as long
  // as the state does not change in between.
  IByteChunk state;
  SerializeState(state);
  *size = static_cast<uint32_t>(state.Size());
  return AAX_SUCCESS;
}

// Copies the full state into the caller's record without knowing its capacity; the caller must
// have allocated at least what GetChunkSize reported.
AAX_Result IPlugAAX::GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const
{
  if (chunkID != static_cast<AAX_CTypeID>(GetUniqueID()))
    return AAX_ERROR_INVALID_CHUNK_ID;
  if (!chunk)
    return AAX_ERROR_NULL_OBJECT;
  IByteChunk state;
  SerializeState(state);
  chunk->mChunkID = chunkID;
  chunk->mSize = state.Size();
  if (state.Size() > 0)
    std::memcpy(chunk->mData, state.GetData(), static_cast<size_t>(state.Size()));
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk)
{
  if (chunkID != static_cast<AAX_CTypeID>(GetUniqueID()))
    return AAX_ERROR_INVALID_CHUNK_ID;
  if (!chunk)
    return AAX_ERROR_NULL_OBJECT;

  // Nothing past the length of our own state is ever read, so a record claiming a huge size
  // is never read beyond what a real state holds.
  IByteChunk ownState;
  SerializeState(ownState);
  // A negative size counts as empty. If our state is 100 bytes, a record of 60 is read for 60
  // bytes and one of 5000 for 100.
  const int size = chunk->mSize < 0 ? 0 : std::min(chunk->mSize, ownState.Size());
  IByteChunk state;
  state.PutBytes(chunk->mData, size);
  UnserializeState(state, 0);

  // The framework parameters already hold the restored values; this pushes them to the host
  // parameters so that both sides agree.
  for (int i = 0; i < NParams(); ++i)
  {
    char id[16];
    std::snprintf(id, sizeof(id), "%d", i + 1);
    SetParameterNormalizedValue(id, GetParam(i)->GetNormalized()); // refused for indices without one
  }
  OnRestoreState();
  // Counts a restored state as a change.
  mNumPlugInChanges.fetch_add(1, std::memory_order_relaxed);
  return AAX_SUCCESS;
}

// Reports whether a saved chunk matches the current parameter values. The result starts as equal,
// so a chunk with another identifier is reported as equal and not as an edit. The editor's part
// only supplies the offset and is not compared itself.
AAX_Result IPlugAAX::CompareActiveChunk(const AAX_SPlugInChunk* chunk, AAX_CBoolean* isEqual) const
{
  if (!chunk || !isEqual)
    return AAX_ERROR_NULL_OBJECT;
  *isEqual = 1;
  if (chunk->mChunkID != static_cast<AAX_CTypeID>(GetUniqueID()))
    return AAX_SUCCESS;

  // The parameter values follow the editor's part of the state.
  IByteChunk editorState;
  SerializeEditorState(editorState);
  const int64_t start = editorState.Size();
  const int64_t available = chunk->mSize < 0 ? 0 : chunk->mSize;
  for (int i = 0; i < NParams(); ++i)
  {
    // With 12 bytes of editor state, parameter 2 sits at 12 + 16 = 28, so the record must hold at
    // least 36 bytes.
    const int64_t pos = start + 8 * static_cast<int64_t>(i);
    // A record too short to hold a value cannot match the current state.
    if (pos + 8 > available)
    {
      *isEqual = 0;
      break;
    }
    double stored = 0.0;
    std::memcpy(&stored, chunk->mData + pos, sizeof(stored));
    const float difference = std::fabs(static_cast<float>(GetParam(i)->Value()) - static_cast<float>(stored));
    // Written as a negated test so that a NaN on either side counts as different. The tolerance is
    // absolute: near 1000, neighbouring floats are about 0.00006 apart, so values there must be
    // identical as floats.
    if (!(difference < kChunkCompareTolerance))
    {
      *isEqual = 0;
      break;
    }
  }
  return AAX_SUCCESS;
}

// Hands out the values last sent by the delegate as packed doubles in index order; three
// parameters take 24 bytes. Other block identifiers go to the base class. The written count is
// zeroed first, so a failed call reports no data.
AAX_Result IPlugAAX::GetCustomData(AAX_CTypeID blockID, uint32_t size, void* data, uint32_t* written) const
{
  if (blockID != kAAX_CustomData_DelegateValues)
    return AAX_CEffectParameters::GetCustomData(blockID, size, data, written);
  if (written)
    *written = 0;
  const uint32_t needed = static_cast<uint32_t>(NParams()) * sizeof(double);
  if (!data)
    return AAX_ERROR_NULL_OBJECT;
  if (size < needed)
    return AAX_ERROR_INVALID_ARGUMENT;
  for (int i = 0; i < NParams(); ++i)
  {
    const double value = mDelegateValues[static_cast<size_t>(i)].load(std::memory_order_relaxed);
    std::memcpy(static_cast<char*>(data) + sizeof(double) * static_cast<size_t>(i), &value, sizeof(value));
  }
  if (written)
    *written = needed;
  return AAX_SUCCESS;
}

// The same latency goes to the host, the processor and the bypass delay. If the delay were left
// out, bypassed audio would not line up with the latency the host compensates for.
void IPlugAAX::SetLatency(int latency)
{
  Controller().SetSignalLatency(latency);
  IPlugProcessor::SetLatency(latency);
  mBypassDelay.SetDelayTime(latency);
}

// Sets the host's parameter, not the framework's. Parameters without a host identifier are
// silently skipped, here and in the touch and release calls below.
void IPlugAAX::InformHostOfParamChange(int paramIdx, double normalizedValue)
{
  char id[16];
  if (GetHostParamID(paramIdx, id))
    SetParameterNormalizedValue(id, normalizedValue);
}

void IPlugAAX::BeginInformHostOfParamChange(int paramIdx)
{
  char id[16];
  if (GetHostParamID(paramIdx, id))
    Controller().PostTouchRequest(id);
}

void IPlugAAX::EndInformHostOfParamChange(int paramIdx)
{
  char id[16];
  if (GetHostParamID(paramIdx, id))
    Controller().PostReleaseRequest(id);
}

// Records the value in parameter units for GetCustomData, converting when the caller passes a
// normalised one, and then forwards the original arguments unchanged. An unknown index is not
// recorded, which keeps the array access in range.
void IPlugAAX::SendParameterValueFromDelegate(int paramIdx, double value, bool normalized)
{
  if (const IParam* param = GetParam(paramIdx))
    mDelegateValues[static_cast<size_t>(paramIdx)].store(normalized ? param->FromNormalized(value) : value,
                                                          std::memory_order_relaxed);
  IPlugAPIBase::SendParameterValueFromDelegate(paramIdx, value, normalized);
}

void IPlugAAX::EditorResizeFromUI(int viewWidth, int viewHeight, bool needsPlatformResize)
{
  // The host's container is resized only while a view is open and the platform window has to
  // follow.
  if (mViewContainer && needsPlatformResize)
  {
    AAX_Point size;
    size.horz = static_cast<float>(viewWidth);
    size.vert = static_cast<float>(viewHeight);
    mViewContainer->SetViewSize(size);
  }
  IPlugAPIBase::EditorResizeFromUI(viewWidth, viewHeight, needsPlatformResize);
}

// Prefers the live editor, then the size remembered from an earlier one, then the configured size.
// A remembered 600 by 400 at scale 2 gives 1200 by 800; all three remembered values must be
// non-zero to be used.
AAX_Point IPlugAAX::GetEditorViewSize() const
{
  AAX_Point size;
  if (const igraphics::IGraphics* ui = GetUI())
  {
    // The host's window is measured in pixels: the view's points times the screen scale.
    size.horz = static_cast<float>(ui->BackBufferWidth());
    size.vert = static_cast<float>(ui->BackBufferHeight());
  }
  else if (GetRememberedWidth() != 0 && GetRememberedHeight() != 0 && GetRememberedScale() != 0.f)
  {
    size.horz = GetRememberedWidth() * GetRememberedScale();
    size.vert = GetRememberedHeight() * GetRememberedScale();
  }
  else
  {
    size.horz = static_cast<float>(GetEditorWidth());
    size.vert = static_cast<float>(GetEditorHeight());
  }
  return size;
}

// Processes one host block: copies float inputs into the double channel buffers, runs either the
// bypass delay or the plug-in, and converts the main outputs back. Missing inputs are read as
// silence and missing outputs are skipped.
void IPlugAAX::RenderAudio(AAX_SIPlugRenderInfo* info)
{
  int nFrames = info->mNumSamples ? *info->mNumSamples : 0;
  if (nFrames < 0)
    nFrames = 0;
  // The block size only grows here; shorter blocks keep the current size and cause no reset.
  if (nFrames > GetBlockSize())
  {
    SetBlockSize(nFrames);
    OnReset();
  }

  for (int c = 0; c < mNumMainInputs; ++c)
  {
    double* dst = GetChannel(kInput, c);
    const float* src = info->mAudioInputs ? info->mAudioInputs[c] : nullptr;
    for (int i = 0; i < nFrames; ++i)
      dst[i] = src ? static_cast<double>(src[i]) : 0.0;
  }
  // A block without a side chain reads silence there, never the last block's key signal.
  SetChannelConnections(kInput, mSideChainChannel, 1, info->mSideChainInput != nullptr);
  // The side-chain index equals the widest main input, so a plug-in without further input channels
  // has no buffer for it.
  if (mSideChainChannel < MaxNChannels(kInput))
  {
    double* dst = GetChannel(kInput, mSideChainChannel);
    const float* src = info->mSideChainInput;
    for (int i = 0; i < nFrames; ++i)
      dst[i] = src ? static_cast<double>(src[i]) : 0.0;
  }

  // Either source is enough: the flag in the render record or the one stored by the parameter
  // update.
  const bool bypassed =
    (info->mMasterBypass && *info->mMasterBypass != 0) || mHostBypassed.load(std::memory_order_relaxed);
  // Bypass sends the input through the delay set by SetLatency, so it stays aligned in time with
  // processed audio.
  if (bypassed)
    mBypassDelay.ProcessBlock(GetChannelList(kInput), GetChannelList(kOutput), mNumMainOutputs, nFrames);
  else
    ProcessBuffers(nFrames);

  for (int c = 0; c < mNumMainOutputs; ++c)
  {
    float* dst = info->mAudioOutputs ? info->mAudioOutputs[c] : nullptr;
    if (!dst)
      continue;
    const double* src = GetChannel(kOutput, c);
    for (int i = 0; i < nFrames; ++i)
      dst[i] = static_cast<float>(src[i]);
  }
}

} // namespace iplug
