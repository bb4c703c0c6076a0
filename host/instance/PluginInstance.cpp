/*
 * Creates one plug-in instance from a bundle and runs it. The constructor picks the component for
 * the channel count, creates and initialises the effect, points the render context at host-owned
 * storage and reads the parameters. Render then only updates that storage and calls the
 * component's render procedure. State travels as chunk records, which GetChunk and SetChunk
 * convert from and to strings. Failures in these steps are thrown as HostError, and ReleaseEffect
 * undoes what had been set up.
 */
#include "host/instance/PluginInstance.h"

#include "host/HostError.h"

#include <algorithm>
#include <cstring>

namespace varnel::host {
namespace {

// The render context is treated as a row of pointers, with a field index counting pointer-sized
// slots.
constexpr size_t kContextSlots = sizeof(AAX_SRenderContext) / sizeof(void*);

std::string Code(AAX_Result result)
{
  return "AAX result " + std::to_string(result);
}

// Chunk records with room for `size` bytes of data, aligned for the record's fields.
std::unique_ptr<std::max_align_t[]> NewChunkRecord(uint32_t size)
{
  // Rounded up to whole max_align_t units: if a unit has 16 bytes, 100 bytes take 7 of them. The
  // added byte gives one zero byte of spare room.
  const size_t bytes = AAX_SPlugInChunkHeaderSize + size + 1;
  auto record = std::make_unique<std::max_align_t[]>((bytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
  std::memset(record.get(), 0, bytes);
  return record;
}

} // namespace

PluginInstance::PluginInstance(const Bundle& bundle, int channels, float sampleRate)
    : mChannels(channels)
{
  const Description& description = bundle.GetDescription();
  mComponent = description.ComponentFor(channels);
  // Render fills one input and one output pointer per channel, so the count is bounded before
  // anything is created.
  if (!mComponent || channels < 1 || channels > kMaxChannels)
    throw HostError(std::to_string(channels) + " channels: the plug-in has no component for them (it takes mono or stereo)");
  mController.emplace(sampleRate, static_cast<AAX_EStemFormat>(mComponent->Property(AAX_eProperty_InputStemFormat)),
                      static_cast<AAX_EStemFormat>(mComponent->Property(AAX_eProperty_OutputStemFormat)));
  const AAX_CCreateObjectProc create = description.Procedure(kAAX_ProcPtrID_Create_EffectParameters);
  if (!create)
    throw HostError("bundle " + bundle.Path() + " registered no creation procedure for its effect");

  mUnknown = create();
  if (!mUnknown)
    throw HostError("the plug-in failed to create an instance");
  void* effect = nullptr;
  if (mUnknown->QueryInterface(IID_AAX_IEffectParameters, &effect) != ACF_OK || !effect)
  {
    // A constructor that throws never reaches its destructor, and the try block has not begun, so
    // the reference from create() is given back by hand.
    mUnknown->Release();
    throw HostError("the plug-in's instance offers no effect-parameters interface");
  }
  mEffect = static_cast<AAX_IEffectParameters*>(effect);
  // Set before Initialize, during which the plug-in may already ask the controller for its effect
  // parameters.
  mController->SetEffect(mEffect);
  try
  {
    const AAX_Result init = mEffect->Initialize(&*mController);
    if (init != AAX_SUCCESS)
      throw HostError("the plug-in failed to initialise (" + Code(init) + ")");
    // Set only on success, so that ReleaseEffect uninitialises nothing that failed to initialise.
    // The next two steps query the effect and so have to follow.
    mInitialized = true;
    PrepareContext();
    mParams.emplace(*mEffect);
  }
  catch (...)
  {
    ReleaseEffect();
    throw;
  }
}

PluginInstance::~PluginInstance()
{
  ReleaseEffect();
}

// Undoes the constructor in reverse: uninitialise, release the queried interface, then the object
// it came from. These are two separate references, hence two releases. Each step is guarded and
// cleared, so it works on a half-built instance and does nothing when called again.
void PluginInstance::ReleaseEffect()
{
  if (mInitialized)
    mEffect->Uninitialize();
  mInitialized = false;
  if (mEffect)
    mEffect->Release();
  mEffect = nullptr;
  if (mUnknown)
    mUnknown->Release();
  mUnknown = nullptr;
}

void PluginInstance::SetSlot(AAX_CFieldIndex field, const void* pointer)
{
  if (field < 0 || static_cast<size_t>(field) >= kContextSlots)
    throw HostError("the plug-in declares render-context field " + std::to_string(field) + ", which does not exist");
  // Copies the pointer itself, not what it points to. With 8-byte pointers, field 3 lands at byte
  // 24.
  std::memcpy(reinterpret_cast<char*>(&mContext) + static_cast<size_t>(field) * sizeof(void*), &pointer, sizeof pointer);
}

void PluginInstance::PrepareContext()
{
  using Kind = FieldDeclaration::Kind;
  for (const auto& f : mComponent->fields)
  {
    switch (f.kind)
    {
    // These slots get the address of host storage once. Render changes what is stored there, so
    // the slots themselves stay as they are.
    case Kind::AudioIn: SetSlot(f.field, mInputs.data()); break;
    case Kind::AudioOut: SetSlot(f.field, mOutputs.data()); break;
    case Kind::BufferLength: SetSlot(f.field, &mNumSamples); break;
    case Kind::Clock: SetSlot(f.field, &mClock); break;
    case Kind::SideChainIn:
      // This slot holds the side-chain buffer's own address, which can change with each block, so
      // the field is remembered for Render to rewrite.
      SetSlot(f.field, nullptr);
      mSideChainFields.push_back(f.field);
      break;
    case Kind::PrivateData:
    {
      // Rounds up to whole units: with 16-byte units, 20 bytes take 2. A size of zero still gets
      // one unit, so the slot never points at nothing.
      const size_t units = (static_cast<size_t>(f.size) + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
      auto block = std::make_unique<std::max_align_t[]>(std::max<size_t>(units, 1));
      std::memset(block.get(), 0, std::max<size_t>(units, 1) * sizeof(std::max_align_t));
      // The plug-in prepares the zeroed block before the first render; it is told the declared
      // size, not the rounded one.
      const AAX_Result reset = mEffect->ResetFieldData(f.field, block.get(), static_cast<uint32_t>(f.size));
      if (reset != AAX_SUCCESS)
        throw HostError("the plug-in failed to prepare its render data (" + Code(reset) + ")");
      SetSlot(f.field, block.get());
      // Moving the owner does not move the block, so the address just stored stays valid until
      // mFieldBlocks lets go of it.
      mFieldBlocks.push_back(std::move(block));
      break;
    }
    // The host supplies nothing for these kinds, and the plug-in finds null in their slots.
    case Kind::DataInPort:
    case Kind::Meters:
    case Kind::MIDINode:
    case Kind::AuxOutputStem: SetSlot(f.field, nullptr); break;
    }
  }
  // The bypass flag is a named member of the context and not a declared field, so it is connected
  // apart from the loop.
  mContext.mMasterBypass = &mMasterBypass;
}

void PluginInstance::Render(const float* const* inputs, float* const* outputs, const float* sidechain, int frames, bool masterBypass)
{
  // Both arrays need at least mChannels pointers.
  for (int c = 0; c < mChannels; ++c)
  {
    mInputs[c] = const_cast<float*>(inputs[c]); // the context's type; the plug-in only reads inputs
    mOutputs[c] = outputs[c];
  }
  // Written for every block, null included, so a block without a side chain does not see the
  // previous one's buffer. The indices passed SetSlot's range check in PrepareContext, so none is
  // repeated here.
  for (const AAX_CFieldIndex field : mSideChainFields)
    std::memcpy(reinterpret_cast<char*>(&mContext) + static_cast<size_t>(field) * sizeof(void*), &sidechain, sizeof sidechain);
  mNumSamples = frames;
  mMasterBypass = masterBypass ? 1 : 0;
  // The procedure takes a begin and end pointer over a list of contexts; this list has one.
  AAX_SRenderContext* const contexts[1] = { &mContext };
  mComponent->renderProc(contexts, contexts + 1);
  // Advanced after the call, so the plug-in sees the count as it was at the block's first sample;
  // 512 frames move it on by 512.
  mClock += frames;
}

AAX_CTypeID PluginInstance::StateChunkID() const
{
  int32_t count = 0;
  AAX_CTypeID id = 0;
  // The state is taken to be the first chunk, and the same id serves saving and restoring.
  if (mEffect->GetNumberOfChunks(&count) != AAX_SUCCESS || count < 1 || mEffect->GetChunkIDFromIndex(0, &id) != AAX_SUCCESS)
    throw HostError("the plug-in offers no state chunk");
  return id;
}

std::string PluginInstance::GetChunk() const
{
  const AAX_CTypeID id = StateChunkID();
  uint32_t size = 0;
  AAX_Result result = mEffect->GetChunkSize(id, &size);
  if (result != AAX_SUCCESS)
    throw HostError("the plug-in failed to report its state size (" + Code(result) + ")");
  auto record = NewChunkRecord(size);
  auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.get());
  chunk->mSize = static_cast<int32_t>(size);
  chunk->mChunkID = id;
  result = mEffect->GetChunk(id, chunk);
  if (result != AAX_SUCCESS)
    throw HostError("the plug-in failed to save its state (" + Code(result) + ")");
  // GetChunk may lower mSize: 100 bytes announced and 80 written gives an 80-byte string. A larger
  // or negative size would read outside the record.
  if (chunk->mSize < 0 || static_cast<uint32_t>(chunk->mSize) > size)
    throw HostError("the plug-in saved a state larger than it announced");
  // Built with an explicit length, because binary state may contain zero bytes.
  return std::string(chunk->mData, static_cast<size_t>(chunk->mSize));
}

void PluginInstance::SetChunk(const std::string& data)
{
  const AAX_CTypeID id = StateChunkID();
  auto record = NewChunkRecord(static_cast<uint32_t>(data.size()));
  auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.get());
  chunk->mSize = static_cast<int32_t>(data.size());
  chunk->mChunkID = id;
  std::memcpy(chunk->mData, data.data(), data.size());
  const AAX_Result result = mEffect->SetChunk(id, chunk);
  if (result != AAX_SUCCESS)
    throw HostError("the plug-in refused the state (" + Code(result) + ")");
}

void PluginInstance::SetNormalized(const HostParameter& param, double normalized)
{
  // Goes straight to the effect as a host update, past the controller's request queue.
  mEffect->UpdateParameterNormalizedValue(param.id.c_str(), normalized);
}

} // namespace varnel::host

namespace varnel::host {

std::optional<double> PluginInstance::DelegateValue(int index) const
{
  if (index < 0)
    return std::nullopt;
  // The block covers every parameter index, host-visible or not; ask with room to spare.
  constexpr int kMaxIndices = 64;
  double values[kMaxIndices] = {};
  uint32_t written = 0;
  // The plug-in has to have written far enough to cover the index: index 3 needs 32 bytes, four
  // doubles. Fewer, or an index beyond the local array, gives no value instead of a zero that was
  // never reported.
  if (mEffect->GetCustomData(kAAX_CustomData_DelegateValues, sizeof values, values, &written) != AAX_SUCCESS ||
      written < sizeof(double) * static_cast<uint32_t>(index + 1) || index >= kMaxIndices)
    return std::nullopt;
  return values[index];
}

} // namespace varnel::host
