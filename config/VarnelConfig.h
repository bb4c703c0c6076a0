/*
 * Gathers the plug-in's identity, channel layouts, MIDI abilities and editor size as compile-time
 * constants, which MakeConfig copies into one iplug::Config. The bundle identifier comes from the
 * build, and compilation stops if VARNEL_BUNDLE_ID is not defined.
 */
#pragma once
// The plug-in's compiled-in configuration, used by the effect's construction and by the AAX
// description alike.

#include "platform/iplug/Config.h"
#include "platform/iplug/IPlugConstants.h"
#include "config/EParams.h"

#ifndef VARNEL_BUNDLE_ID
#error "VARNEL_BUNDLE_ID must be defined by the build"
#endif

namespace varnel {

inline constexpr int kNumPresets = 1;
// Space-separated layouts, inputs before the dash and outputs after it; a dot sets side-chain
// inputs apart from the main ones. 2.2-2 takes four input channels, a stereo pair plus a stereo
// side-chain, and gives two.
inline constexpr const char* kChannelIOStr = "1-1 1.1-1 1.2-1 1.2-2 2.1-1 2.1-2 2-2 2.2-2";
inline constexpr const char* kPluginName = "Varnel";
inline constexpr const char* kProductName = "Varnel";
inline constexpr const char* kMfrName = "Korvathene";
inline constexpr int kVendorVersion = 0x00020000; // 2.0.0
inline constexpr int kUniqueID = iplug::MakeFourCC('V', 'K', 'T', '1');
inline constexpr int kMfrID = iplug::MakeFourCC('Q', 'z', 'e', 'l');
inline constexpr int kLatency = 0;
inline constexpr bool kDoesMidiIn = false;
inline constexpr bool kDoesMidiOut = false;
inline constexpr bool kDoesMPE = false;
inline constexpr bool kDoesStateChunks = true;
inline constexpr int kPlugType = 0; // effect
inline constexpr bool kHasUI = true;
inline constexpr int kEditorWidth = 718;
inline constexpr int kEditorHeight = 271;
inline constexpr int kEditorMinWidth = kEditorWidth / 2;
inline constexpr int kEditorMaxWidth = kEditorWidth * 2;
// Integer division drops the half: 271 / 2 is 135, so the smallest editor is 359 by 135, not
// exactly in the full size's proportions.
inline constexpr int kEditorMinHeight = kEditorHeight / 2;
inline constexpr int kEditorMaxHeight = kEditorHeight * 2;
inline constexpr bool kHostResize = false;
inline constexpr const char* kBundleID = VARNEL_BUNDLE_ID;

constexpr iplug::Config MakeConfig()
{
  iplug::Config config;
  // kNumParams closes the enum, so this is 9 and grows with any index added before it; kMeter
  // counts too, although it is no host parameter.
  config.nParams = kNumParams;
  config.nPresets = kNumPresets;
  config.channelIOStr = kChannelIOStr;
  config.pluginName = kPluginName;
  config.productName = kProductName;
  config.mfrName = kMfrName;
  config.vendorVersion = kVendorVersion;
  config.uniqueID = kUniqueID;
  config.mfrID = kMfrID;
  config.latency = kLatency;
  config.plugDoesMidiIn = kDoesMidiIn;
  config.plugDoesMidiOut = kDoesMidiOut;
  config.plugDoesMPE = kDoesMPE;
  config.plugDoesChunks = kDoesStateChunks;
  config.plugType = kPlugType;
  config.plugHasUI = kHasUI;
  config.plugWidth = kEditorWidth;
  config.plugHeight = kEditorHeight;
  config.plugMinWidth = kEditorMinWidth;
  config.plugMaxWidth = kEditorMaxWidth;
  config.plugMinHeight = kEditorMinHeight;
  config.plugMaxHeight = kEditorMaxHeight;
  config.plugHostResize = kHostResize;
  config.bundleID = kBundleID;
  return config;
}

} // namespace varnel
