/*
 * Binds one reference to each listed member of a Varnel, so a test reads the current value and a
 * write changes the effect itself. Nothing is copied, which means the inspector must not outlive
 * the effect it was built from. FirstNonFiniteState builds one for the length of its call.
 */
#pragma once
// Test access to the effect's members: references named like the members themselves.

#include "plugin/Varnel.h"

struct VarnelInspector
{
  // A new entry needs both a declaration below and an initializer here, since a reference left
  // unbound does not compile.
  explicit VarnelInspector(Varnel& varnel)
  : mGain(varnel.mGain),
    mThreshold(varnel.mThreshold),
    mCompression(varnel.mCompression),
    mOutputGain(varnel.mOutputGain),
    mHPF(varnel.mHPF),
    mMix(varnel.mMix),
    mExtSidechain(varnel.mExtSidechain),
    mEngaged(varnel.mEngaged),
    mOversampling(varnel.mOversampling),
    mVUValue(varnel.mVUValue),
    mMeterGain(varnel.mMeterGain),
    mVU(varnel.mVU),
    mComp(varnel.mComp),
    mGainDB(varnel.mGainDB),
    mSaturated(varnel.mSaturated),
    mSidechain(varnel.mSidechain),
    mDetectorIn(varnel.mDetectorIn),
    mSidechainHPF(varnel.mSidechainHPF),
    mInputBandL(varnel.mInputBandL),
    mInputBandR(varnel.mInputBandR),
    mUpsamplerL(varnel.mUpsamplerL),
    mDownsamplerL(varnel.mDownsamplerL),
    mUpsamplerR(varnel.mUpsamplerR),
    mDownsamplerR(varnel.mDownsamplerR),
    mOSWork(varnel.mOSWork),
    mOSOut(varnel.mOSOut),
    mWet(varnel.mWet),
    mWetOut(varnel.mWetOut),
    mDry(varnel.mDry),
    mOut(varnel.mOut),
    mDryDelayL(varnel.mDryDelayL),
    mDryDelayR(varnel.mDryDelayR),
    mDenormalOffset(varnel.mDenormalOffset),
    mMeterQueue(varnel.mMeterQueue)
  {
  }

  double& mGain;
  // The atomic type has to be kept, as a plain double reference cannot bind to it; reads and
  // writes through it stay atomic.
  std::atomic<double>& mThreshold;
  std::atomic<double>& mCompression;
  std::atomic<double>& mOutputGain;
  std::atomic<double>& mHPF;
  std::atomic<double>& mMix;
  std::atomic<int32_t>& mExtSidechain;
  std::atomic<int32_t>& mEngaged;
  std::atomic<OversamplingSetting>& mOversampling;
  double& mVUValue;
  double& mMeterGain;
  VUClass& mVU;
  compressor& mComp;
  double& mGainDB;
  // The parentheses make this a reference to an array of two; without them it would declare an
  // array of references, which C++ forbids.
  double (&mSaturated)[2];
  double (&mSidechain)[2];
  double& mDetectorIn;
  Biquad& mSidechainHPF;
  Biquad& mInputBandL;
  Biquad& mInputBandR;
  OSAA& mUpsamplerL;
  OSAA& mDownsamplerL;
  OSAA& mUpsamplerR;
  OSAA& mDownsamplerR;
  double (&mOSWork)[2];
  double (&mOSOut)[2];
  double (&mWet)[2];
  double (&mWetOut)[2];
  double (&mDry)[2];
  double (&mOut)[2];
  maxiDelayline& mDryDelayL;
  maxiDelayline& mDryDelayR;
  double& mDenormalOffset;
  iplug::IPlugQueue<iplug::ParamTuple>& mMeterQueue;
};
