#pragma once
// The format-independent plug-in: the configuration values it was built with and the
// parameters' part of the state.

#include <string>

// The framework's one upward dependency: the plug-in base is the graphics layer's editor delegate.
#include "platform/igraphics/IGEditorDelegate.h"
#include "platform/iplug/Config.h"

namespace iplug {

class IByteChunk;

class IPluginBase : public igraphics::IGEditorDelegate
{
public:
  explicit IPluginBase(const Config& config);
  ~IPluginBase() override;

  const char* GetPluginName() const { return mPluginName.c_str(); }
  const char* GetProductName() const { return mProductName.c_str(); }
  const char* GetMfrName() const { return mMfrName.c_str(); }
  const char* GetBundleID() const { return mBundleID.c_str(); }
  int GetPluginVersion() const { return mVersion; }
  int GetUniqueID() const { return mUniqueID; }
  int GetMfrID() const { return mMfrID; }
  int NPresets() const { return mNPresets; }
  bool DoesStateChunks() const { return mStateChunks; }
  bool DoesMIDIIn() const { return mDoesMIDIIn; }
  bool DoesMIDIOut() const { return mDoesMIDIOut; }
  bool DoesMPE() const { return mDoesMPE; }
  int GetPluginType() const { return mPluginType; }
  bool HasUI() const { return mHasUI; }
  bool GetHostResizeEditor() const { return mHostResize; }

  // Appends every parameter's value as a 64-bit float, index order. False when an append failed.
  // [control], as are the other state calls.
  bool SerializeParams(IByteChunk& chunk) const;
  // Reads values from startPos until one does not lie wholly inside the chunk, storing each
  // constrained; then resets every parameter with source kPresetRecall. Returns the position
  // after the last value when all were read, else -1.
  int UnserializeParams(const IByteChunk& chunk, int startPos);

  // The whole state; by default the parameters alone. [control]
  virtual bool SerializeState(IByteChunk& chunk) const { return SerializeParams(chunk); }
  virtual int UnserializeState(const IByteChunk& chunk, int startPos) { return UnserializeParams(chunk, startPos); }

private:
  std::string mPluginName;
  std::string mProductName;
  std::string mMfrName;
  std::string mBundleID;
  int mVersion;
  int mUniqueID;
  int mMfrID;
  int mNPresets;
  bool mStateChunks;
  bool mDoesMIDIIn;
  bool mDoesMIDIOut;
  bool mDoesMPE;
  int mPluginType;
  bool mHasUI;
  bool mHostResize;
};

} // namespace iplug
