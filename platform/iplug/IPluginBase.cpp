/*
 * Copies the configuration into the plug-in's own members and moves parameter values to and from a
 * byte chunk. Both directions walk the parameters in index order and store no index or count, so
 * reordering parameters changes what a stored chunk means.
 */
#include "platform/iplug/IPluginBase.h"

#include "platform/iplug/IByteChunk.h"

namespace iplug {

// Null name pointers become empty strings, because a std::string must not be built from null.
IPluginBase::IPluginBase(const Config& config)
  : igraphics::IGEditorDelegate(config.nParams)
  , mPluginName(config.pluginName ? config.pluginName : "")
  , mProductName(config.productName ? config.productName : "")
  , mMfrName(config.mfrName ? config.mfrName : "")
  , mBundleID(config.bundleID ? config.bundleID : "")
  , mVersion(config.vendorVersion)
  , mUniqueID(config.uniqueID)
  , mMfrID(config.mfrID)
  , mNPresets(config.nPresets)
  , mStateChunks(config.plugDoesChunks)
  , mDoesMIDIIn(config.plugDoesMidiIn)
  , mDoesMIDIOut(config.plugDoesMidiOut)
  , mDoesMPE(config.plugDoesMPE)
  , mPluginType(config.plugType)
  , mHasUI(config.plugHasUI)
  , mHostResize(config.plugHostResize)
{
  SetEditorSize(config.plugWidth, config.plugHeight);
  SetSizeConstraints(config.plugMinWidth, config.plugMaxWidth, config.plugMinHeight, config.plugMaxHeight);
}

IPluginBase::~IPluginBase() = default;

bool IPluginBase::SerializeParams(IByteChunk& chunk) const
{
  bool savedOK = true;
  for (int i = 0; i < NParams(); ++i)
  {
    const double value = GetParam(i)->Value();
    // A failed append is remembered without ending the loop.
    savedOK &= chunk.Put(&value) > 0;
  }
  return savedOK;
}

int IPluginBase::UnserializeParams(const IByteChunk& chunk, int startPos)
{
  int pos = startPos;
  // A negative position ends the loop: with three parameters and two stored values, the third
  // keeps its present value.
  for (int i = 0; i < NParams() && pos >= 0; ++i)
  {
    double value = 0.0;
    pos = chunk.Get(&value, pos);
    if (pos >= 0)
      GetParam(i)->Set(value);
  }
  // Reached after a short read too, since some values may already have changed.
  OnParamReset(kPresetRecall);
  return pos;
}

} // namespace iplug
