#pragma once
// The one contract between an AAX host and the plug-in bundle: plain C++ abstract classes,
// result codes, four-character codes, the render context and the seven exported entry points.
// Host and plug-in both include this header and nothing else of each other.
//
// What a host does, in this order:
//   1. dlopen the bundle's .so; dlsym the seven entry points (types at the end of this file).
//   2. ACFStartup(hostUnknown): hostUnknown answers IID_AAX_IHostServices with an AAX_IHostServices*
//      (assertion reports, traces, and the host's iplug::IRunLoop). The plug-in keeps it until ACFShutdown.
//   3. ACFRegisterPlugin(hostUnknown, &definition): hostUnknown answers IID_AAX_ICollection with a fresh,
//      empty host collection, which the plug-in fills (effect descriptor, components, procedures);
//      on success the plug-in hands back hostUnknown's IID_IACFPluginDefinition (AddRef'ed).
//   4. Create an instance: call the procedure registered under kAAX_ProcPtrID_Create_EffectParameters
//      (returns an IACFUnknown* holding one reference, or null when creation failed);
//      QueryInterface(IID_AAX_IEffectParameters) (adds a reference).
//   5. Initialize(controller): the controller answers the sample rate and the component's stem formats
//      (read once, here); the host parameters exist from then on.
//   6. For every AddPrivateData field of the component: allocate a zeroed block of that size,
//      ResetFieldData(field, block, size), and put the block's address in that context field.
//   7. Render: fill an AAX_SRenderContext per block and call the component's render procedure,
//      always on the same (render) thread, never concurrently with itself for one instance.
//      Parameter changes: UpdateParameterNormalizedValue from one non-render thread (the framework
//      queues them for the editor through a single-producer ring).
//      Chunks: GetNumberOfChunks / GetChunkIDFromIndex / GetChunkSize / GetChunk / SetChunk /
//      CompareActiveChunk from a non-render thread. GetChunk needs a record whose mData holds
//      at least GetChunkSize bytes (allocate AAX_SPlugInChunkHeaderSize + size).
//   8. Editor (main thread only, the one that runs the IRunLoop): call the procedure registered under
//      kAAX_ProcPtrID_Create_EffectGUI, QueryInterface(IID_AAX_IEffectGUI), Initialize(controller),
//      CreateViewContents(), then SetViewContainer(container) opens the editor in the container's
//      X11 window; GetViewSize tells its size; the editor calls container->SetViewSize when it
//      resizes itself. SetViewContainer(nullptr) or DeleteViewContainer() closes it.
//      GetViewPixels copies the drawn frame (an offscreen editor opens in a container of any other type).
//      The GUI holds a reference to its instance until its Uninitialize.
//   9. Uninitialize(), then Release every reference to the instance; the last one deletes it.
//  10. ACFShutdown(hostUnknown) once every object is released (ACFCanUnloadNow answers ACF_OK);
//      then dlclose.
// No exception ever leaves the plug-in through any of these calls.
//
// Each call below carries the thread it is made on:
//   [main]     the host's main thread, the one that runs the IRunLoop (description, instances, editor)
//   [control]  one non-render thread at a time: parameter changes and chunks (varnel-host: the main thread)
//   [render]   the render thread
//   [any]      any of these

#include <cstddef>
#include <cstdint>

namespace iplug { class IRunLoop; }

// ---- Basic types and codes ----------------------------------------------------------------------

using AAX_Result = int32_t;
using AAX_CTypeID = uint32_t;        // four-character code
using AAX_CParamID = const char*;    // parameter identifier text, e.g. "1" or "MasterBypass"
using AAX_CFieldIndex = int32_t;     // slot of an AAX_SRenderContext member (AAX_FIELD_INDEX)
using AAX_CPropertyValue = int32_t;
using AAX_CBoolean = uint8_t;
using AAX_CProcPtrID = int32_t;
using AAX_EStemFormat = uint32_t;

enum : AAX_Result
{
  AAX_SUCCESS = 0,
  AAX_ERROR_INVALID_PARAMETER_ID = -20001,
  AAX_ERROR_INVALID_STRING_CONVERSION = -20002,
  AAX_ERROR_NULL_OBJECT = -20004,
  AAX_ERROR_INVALID_CHUNK_INDEX = -20006,
  AAX_ERROR_INVALID_CHUNK_ID = -20007,
  AAX_ERROR_UNIMPLEMENTED = -20011,
  AAX_ERROR_INVALID_ARGUMENT = -20040,
  AAX_ERROR_UNKNOWN_EXCEPTION = -20042,
};

// First character in the most significant byte: AAX_FourCC("IEF1") == 0x49454631.
constexpr AAX_CTypeID AAX_FourCC(const char (&code)[5])
{
  return (AAX_CTypeID(uint8_t(code[0])) << 24) | (AAX_CTypeID(uint8_t(code[1])) << 16) |
         (AAX_CTypeID(uint8_t(code[2])) << 8) | AAX_CTypeID(uint8_t(code[3]));
}
constexpr AAX_CTypeID AAX_kNoneID = AAX_FourCC("none");

// Stem format: layout index in the upper 16 bits (signed), channel count in the lower 16.
constexpr AAX_EStemFormat AAX_eStemFormat_Mono = 0x00000001u;
constexpr AAX_EStemFormat AAX_eStemFormat_Stereo = 0x00010002u;
constexpr AAX_EStemFormat AAX_eStemFormat_None = 0xFF9C0000u;
constexpr int32_t AAX_STEM_FORMAT_CHANNEL_COUNT(AAX_EStemFormat f) { return int32_t(f & 0xFFFFu); }

constexpr uint32_t AAX_ePlugInCategory_Dynamics = 2;

enum : AAX_CProcPtrID
{
  kAAX_ProcPtrID_Create_EffectParameters = 0,
  kAAX_ProcPtrID_Create_EffectGUI = 1,
};

enum AAX_EMIDINodeType : int32_t
{
  AAX_eMIDINodeType_LocalInput = 0,
  AAX_eMIDINodeType_LocalOutput = 1,
  AAX_eMIDINodeType_Global = 2,
  AAX_eMIDINodeType_Transport = 3,
};

// Component properties (AAX_IPropertyMap::AddProperty).
enum AAX_EProperty : int32_t
{
  AAX_eProperty_ManufacturerID = 11,
  AAX_eProperty_ProductID = 12,
  AAX_eProperty_PlugInID_Native = 13,
  AAX_eProperty_PlugInID_AudioSuite = 14,
  AAX_eProperty_InputStemFormat = 51,
  AAX_eProperty_OutputStemFormat = 52,
  AAX_eProperty_LatencyContribution = 56,
  AAX_eProperty_CanBypass = 60,
  AAX_eProperty_HybridOutputStemFormat = 90,
  AAX_eProperty_HybridInputStemFormat = 91,
  AAX_eProperty_SupportsSideChainInput = 116,
  AAX_eProperty_Flag151 = 151,
  AAX_eProperty_UsesClientGUI = 300,
  AAX_eProperty_Flag304 = 304,
  AAX_eProperty_UsesTransport = 306,
};

// Host-side identifier of the framework's own master-bypass parameter.
inline constexpr const char* kAAX_ParamID_MasterBypass = "MasterBypass";

// ---- Reference counting and interface lookup ------------------------------------------------------

using ACFRESULT = int32_t;
using acfIID = uint32_t;

constexpr ACFRESULT ACF_OK = 0;
constexpr ACFRESULT ACF_FALSE = 1;
constexpr ACFRESULT ACF_E_NOTIMPL = ACFRESULT(0x80004001u);
constexpr ACFRESULT ACF_E_NOINTERFACE = ACFRESULT(0x80004002u);
constexpr ACFRESULT ACF_E_POINTER = ACFRESULT(0x80004003u);
constexpr ACFRESULT ACF_E_UNEXPECTED = ACFRESULT(0x8000FFFFu);
constexpr ACFRESULT ACF_E_CLASSNOTREG = ACFRESULT(0x80040154u);

constexpr acfIID IID_IACFUnknown = AAX_FourCC("unkn");
constexpr acfIID IID_IACFPluginDefinition = AAX_FourCC("pdef");
constexpr acfIID IID_AAX_ICollection = AAX_FourCC("coll");
constexpr acfIID IID_AAX_IHostServices = AAX_FourCC("hsvc");
constexpr acfIID IID_AAX_IEffectParameters = AAX_FourCC("efpm");
constexpr acfIID IID_AAX_IEffectGUI = AAX_FourCC("egui");

// COM-style base: QueryInterface adds a reference on success; Release of the last one deletes.
class IACFUnknown
{
public:
  virtual ACFRESULT QueryInterface(acfIID iid, void** ppOut) = 0; // [main]
  virtual uint32_t AddRef() = 0;                                   // [main]
  virtual uint32_t Release() = 0;                                  // [main]

protected:
  virtual ~IACFUnknown() = default;
};

// What the host keeps from a successful registration; the host's own object.
class IACFPluginDefinition : public IACFUnknown
{
};

// ---- Host services (host implements; handed over at ACFStartup) -----------------------------------

class AAX_IHostServices
{
public:
  virtual AAX_Result HandleAssertFailure(const char* file, int32_t line, const char* note, int32_t flags) = 0; // [any]
  virtual AAX_Result Trace(int32_t priority, const char* message) = 0; // [any]
  // The host's main run loop for timers and fd watches; may be null. [main]
  virtual iplug::IRunLoop* GetRunLoop() = 0;

protected:
  virtual ~AAX_IHostServices() = default;
};

constexpr int32_t AAX_eTracePriorityHost_Normal = 4;

// ---- Description (host implements; filled by ACFRegisterPlugin) -----------------------------------
// Objects returned by the New... calls belong to the host object that made them and stay valid
// until the collection is released. Every call returns AAX_SUCCESS or a negative code.
// Every call of the four description classes is made during ACFRegisterPlugin: [main].

class AAX_IPropertyMap
{
public:
  virtual AAX_Result AddProperty(AAX_EProperty id, AAX_CPropertyValue value) = 0;

protected:
  virtual ~AAX_IPropertyMap() = default;
};

struct AAX_SRenderContext;
// Called with one context per instance to render: [instancesBegin, instancesEnd). [render]
using AAX_CRenderProc = void (*)(AAX_SRenderContext* const instancesBegin[], const void* instancesEnd);

class AAX_IComponentDescriptor
{
public:
  virtual AAX_Result AddAudioIn(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddAudioOut(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddClock(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddSideChainIn(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name, uint32_t mask) = 0;
  // A per-instance block of `size` bytes (also used as a placeholder for an unused slot).
  virtual AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t size) = 0;
  virtual AAX_Result AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize) = 0;
  virtual AAX_Result AddMeters(AAX_CFieldIndex field, const AAX_CTypeID* meterIDs, uint32_t meterCount) = 0;
  virtual AAX_Result AddAuxOutputStem(AAX_CFieldIndex field, AAX_EStemFormat format, const char* name) = 0;
  virtual AAX_IPropertyMap* NewPropertyMap() = 0;
  virtual AAX_Result AddProcessProc(AAX_CRenderProc proc, AAX_IPropertyMap* properties) = 0;

protected:
  virtual ~AAX_IComponentDescriptor() = default;
};

// Creation procedures registered with AddProcPtr; each returns one reference or null.
using AAX_CCreateObjectProc = IACFUnknown* (*)();

class AAX_IEffectDescriptor
{
public:
  virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;
  virtual AAX_Result AddComponent(AAX_IComponentDescriptor* component) = 0;
  virtual AAX_Result AddName(const char* name) = 0;
  virtual AAX_Result AddCategory(uint32_t category) = 0;
  virtual AAX_Result AddProcPtr(AAX_CCreateObjectProc proc, AAX_CProcPtrID id) = 0;

protected:
  virtual ~AAX_IEffectDescriptor() = default;
};

class AAX_ICollection
{
public:
  virtual AAX_IEffectDescriptor* NewDescriptor() = 0;
  virtual AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor) = 0;
  virtual AAX_Result SetManufacturerName(const char* name) = 0;
  virtual AAX_Result AddPackageName(const char* name) = 0;
  virtual AAX_Result SetPackageVersion(uint32_t version) = 0;

protected:
  virtual ~AAX_ICollection() = default;
};

// ---- Rendering ------------------------------------------------------------------------------------
// Filled by the host before each render call, on the render thread. Every member is pointer-sized,
// so a member's field index is its position (AAX_FIELD_INDEX). Members the component did not
// declare may be null.

struct AAX_SRenderContext
{
  float** mAudioInputs;       // main input channels of the component's input stem
  float** mAudioOutputs;      // output channels of its output stem
  int32_t* mNumSamples;       // block length
  int64_t* mClock;            // sample position of the block's first sample
  void* mGlobalMIDINode;      // MIDI and transport slots (placeholders unless declared)
  void* mInputMIDINode;
  void* mOutputMIDINode;
  void* mTransportNode;
  void* mAdditionalInputMIDINodes[15];
  float** mMeters;
  float* mSideChainInput;     // the side-chain channel this block, or null when none is connected
  int32_t* mMasterBypass;     // non-zero: the host's master bypass is engaged; null counts as off
  void* mPrivateData;         // the block passed to ResetFieldData for this field
  const void* mDataInPort;    // latest packet posted to the data-in port, or null
};

#define AAX_FIELD_INDEX(member) static_cast<AAX_CFieldIndex>(offsetof(AAX_SRenderContext, member) / sizeof(void*))

// ---- Instance: controller (host implements) and effect parameters (plug-in implements) ------------

class AAX_IEffectParameters;

class AAX_IController
{
public:
  virtual AAX_Result GetSampleRate(float* rate) const = 0; // [main], at Initialize
  // The block processing reports a new latency as soon as it changes. [any]
  virtual AAX_Result SetSignalLatency(int32_t samples) = 0;
  virtual AAX_Result GetSignalLatency(int32_t* samples) const = 0; // [any]
  // The plug-in asks the host to set one of its parameters; the host answers, now or later,
  // with UpdateParameterNormalizedValue. [main]
  virtual AAX_Result PostSetValueRequest(AAX_CParamID id, double normalized) = 0;
  // Gesture begin and end of an editor change. [main]
  virtual AAX_Result PostTouchRequest(AAX_CParamID id) = 0;
  virtual AAX_Result PostReleaseRequest(AAX_CParamID id) = 0;
  // The instance this controller belongs to (the GUI finds its effect through it). [main]
  virtual AAX_IEffectParameters* GetEffectParameters() = 0;
  // Stem formats of the component the host instantiated (read once, at Initialize). [main]
  virtual AAX_Result GetInputStemFormat(AAX_EStemFormat* format) const = 0;
  virtual AAX_Result GetOutputStemFormat(AAX_EStemFormat* format) const = 0;

protected:
  virtual ~AAX_IController() = default;
};

// A chunk record. The data runs from mData for mSize bytes: allocate
// AAX_SPlugInChunkHeaderSize + size bytes and reach the data through the mData pointer only.
struct AAX_SPlugInChunk
{
  int32_t mSize;
  int32_t mFlags;
  AAX_CTypeID mManufacturerID;
  AAX_CTypeID mProductID;
  AAX_CTypeID mPlugInID;
  AAX_CTypeID mChunkID;
  int32_t mChunkVersion;
  char mChunkName[32];
  char mData[1];
};
constexpr size_t AAX_SPlugInChunkHeaderSize = offsetof(AAX_SPlugInChunk, mData);

// Text out-parameters are caller buffers of `size` bytes; the text is always NUL-terminated.
class AAX_IEffectParameters : public IACFUnknown
{
public:
  virtual AAX_Result Initialize(AAX_IController* controller) = 0; // [main]
  virtual AAX_Result Uninitialize() = 0;                          // [main]

  virtual AAX_Result GetNumberOfParameters(int32_t* count) const = 0;                          // [control]
  virtual AAX_Result GetParameterIDFromIndex(int32_t index, char* id, int32_t size) const = 0; // [control]
  virtual AAX_Result GetParameterName(AAX_CParamID id, char* name, int32_t size) const = 0;    // [control]
  virtual AAX_Result GetParameterNormalizedValue(AAX_CParamID id, double* normalized) const = 0; // [any]
  // The normalised value a new instance starts with. [control]
  virtual AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID id, double* normalized) const = 0;
  // The number of distinct values of a stepped parameter (2 for a switch); 0 for a continuous one. [control]
  virtual AAX_Result GetParameterNumberOfSteps(AAX_CParamID id, int32_t* steps) const = 0;
  // Text in the parameter's own units ("-6", "-6 dB"); a label after the number is ignored. [control]
  virtual AAX_Result GetParameterValueFromString(AAX_CParamID id, double* normalized, const char* text) const = 0;
  // Display text of a normalised value, with the label ("-6.0 dB"). [control]
  virtual AAX_Result GetParameterStringFromValue(AAX_CParamID id, double normalized, char* text, int32_t size) const = 0;
  // Posts a set request to the controller (the host answers with an update). [main]
  virtual AAX_Result SetParameterNormalizedValue(AAX_CParamID id, double normalized) = 0;
  // The host's own change of a parameter. [control]
  virtual AAX_Result UpdateParameterNormalizedValue(AAX_CParamID id, double normalized) = 0;

  // Chunks: [control].
  virtual AAX_Result GetNumberOfChunks(int32_t* count) const = 0;
  virtual AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const = 0;
  virtual AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) const = 0;
  virtual AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const = 0;
  virtual AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) = 0;
  virtual AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, AAX_CBoolean* isEqual) const = 0;
  // Goes up by one with every state restore. [control]
  virtual AAX_Result GetNumberOfChanges(int32_t* changes) const = 0;

  // Fills a private-data block of the component before the first render. [main]
  virtual AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) const = 0;

  // Extra data the plug-in publishes for the host; unknown blocks answer AAX_ERROR_UNIMPLEMENTED.
  // kAAX_CustomData_DelegateValues: one double per parameter index, the last value (plain units)
  // that the framework handed to its editor side for that index (the meter reading for an index
  // that carries one); needs size >= 8 * count; written = bytes written. [main]
  virtual AAX_Result GetCustomData(AAX_CTypeID blockID, uint32_t size, void* data, uint32_t* written) const = 0;
};

constexpr AAX_CTypeID kAAX_CustomData_DelegateValues = AAX_FourCC("dlgv");

// ---- Editor ---------------------------------------------------------------------------------------

struct AAX_Point
{
  float vert = 0.f;
  float horz = 0.f;
};

enum AAX_EViewContainer_Type : int32_t
{
  AAX_eViewContainer_Type_NULL = 0,        // no window: the editor draws offscreen
  AAX_eViewContainer_Type_X11Window = 4, // GetPtr: the parent Window id, cast through uintptr_t
};

class AAX_IViewContainer
{
public:
  // Every call: [main].
  virtual int32_t GetType() = 0;
  virtual void* GetPtr() = 0;
  // The editor asks for a new size of its view in pixels (width in horz, height in vert).
  virtual AAX_Result SetViewSize(const AAX_Point& size) = 0;

protected:
  virtual ~AAX_IViewContainer() = default;
};

// Every call of the editor object: [main].
class AAX_IEffectGUI : public IACFUnknown
{
public:
  virtual AAX_Result Initialize(AAX_IController* controller) = 0;
  virtual AAX_Result Uninitialize() = 0;
  virtual AAX_Result CreateViewContents() = 0;
  // Non-null: opens the editor in the container's window; null: closes it.
  virtual AAX_Result SetViewContainer(AAX_IViewContainer* container) = 0;
  virtual AAX_Result DeleteViewContainer() = 0;
  virtual AAX_Result GetViewSize(AAX_Point* size) const = 0;
  // Draws the open editor and copies its frame, premultiplied ARGB32 in native byte order, into
  // `height` rows of `stride` bytes. width and height must be the frame's pixel size (the view size,
  // its points times the screen scale); AAX_ERROR_NULL_OBJECT without an open editor or buffer,
  // AAX_ERROR_INVALID_ARGUMENT for a size that does not match or stride < 4 * width.
  virtual AAX_Result GetViewPixels(uint8_t* pixels, int32_t width, int32_t height, int32_t stride) const = 0;
};

// ---- Entry points ---------------------------------------------------------------------------------
// Every entry point: [main].

#define ACF_EXPORT extern "C" __attribute__((visibility("default")))

ACF_EXPORT ACFRESULT ACFRegisterPlugin(IACFUnknown* pUnkHost, IACFPluginDefinition** ppPluginDefinition);
// No component definitions besides the plug-in: answers ACF_E_NOTIMPL and null.
ACF_EXPORT ACFRESULT ACFRegisterComponent(IACFUnknown* pUnkHost, uint32_t index, IACFUnknown** ppComponentDefinition);
// Instances come from the registered procedures, not from class factories: ACF_E_CLASSNOTREG and null.
ACF_EXPORT ACFRESULT ACFGetClassFactory(IACFUnknown* pUnkHost, acfIID clsid, acfIID iid, void** ppOut);
// ACF_OK when no object of the bundle is alive, else ACF_FALSE.
ACF_EXPORT ACFRESULT ACFCanUnloadNow(IACFUnknown* pUnkHost);
ACF_EXPORT ACFRESULT ACFStartup(IACFUnknown* pUnkHost);
ACF_EXPORT ACFRESULT ACFShutdown(IACFUnknown* pUnkHost);
// The version of this interface header, which ACFGetSDKVersion reports.
constexpr uint64_t kAAX_SDKVersion = 0x0001000000000000ull;
ACF_EXPORT ACFRESULT ACFGetSDKVersion(uint64_t* oSDKVersion);

using ACFRegisterPluginProc = ACFRESULT (*)(IACFUnknown*, IACFPluginDefinition**);
using ACFRegisterComponentProc = ACFRESULT (*)(IACFUnknown*, uint32_t, IACFUnknown**);
using ACFGetClassFactoryProc = ACFRESULT (*)(IACFUnknown*, acfIID, acfIID, void**);
using ACFCanUnloadNowProc = ACFRESULT (*)(IACFUnknown*);
using ACFStartupProc = ACFRESULT (*)(IACFUnknown*);
using ACFShutdownProc = ACFRESULT (*)(IACFUnknown*);
using ACFGetSDKVersionProc = ACFRESULT (*)(uint64_t*);
