/*
 * Checks an effect's state through a VarnelInspector in three passes: single values, two-channel
 * work arrays, then the filter histories and delay buffers. The first NaN or infinity ends the
 * search, so when several values are bad the table order decides which is named. The result points
 * to a string literal and stays valid after the call.
 */
#pragma once
// Names the first value the effect carries from sample to sample (or holds as the last
// sample's work value) that is not finite, or returns null when all are.

#include <cmath>

#include "tests/support/VarnelInspector.h"

inline const char* FirstNonFiniteState(Varnel& varnel)
{
  VarnelInspector in(varnel);
  struct Named
  {
    const char* name;
    double value;
  };
  // Holds copies of the values as they are at the call, so a later change in the effect is not
  // seen here.
  const Named scalars[] = {
    {"mGain", in.mGain}, {"mVUValue", in.mVUValue}, {"mMeterGain", in.mMeterGain}, {"mVU.level", in.mVU.level},
    {"mComp.envelope", in.mComp.envelope}, {"mComp.attackCoef", in.mComp.attackCoef},
    {"mComp.releaseCoef", in.mComp.releaseCoef}, {"mComp.gainDB", in.mComp.gainDB}, {"mComp.slope", in.mComp.slope},
    {"mGainDB", in.mGainDB}, {"mDetectorIn", in.mDetectorIn}, {"mSidechainHPF.z1", in.mSidechainHPF.z1},
    {"mSidechainHPF.z2", in.mSidechainHPF.z2}, {"mInputBandL.z1", in.mInputBandL.z1},
    {"mInputBandL.z2", in.mInputBandL.z2}, {"mInputBandR.z1", in.mInputBandR.z1}, {"mInputBandR.z2", in.mInputBandR.z2},
    {"mDryDelayL.output", in.mDryDelayL.output}, {"mDryDelayR.output", in.mDryDelayR.output},
    {"mDenormalOffset", in.mDenormalOffset},
  };
  for (const Named& s : scalars)
    if (!std::isfinite(s.value))
      return s.name;
  // Points at the live arrays; both channels share one name, so the result does not tell which
  // side failed.
  const struct
  {
    const char* name;
    const double* values;
  } pairs[] = {{"mSaturated", in.mSaturated}, {"mSidechain", in.mSidechain}, {"mOSWork", in.mOSWork},
               {"mOSOut", in.mOSOut},         {"mWet", in.mWet},             {"mWetOut", in.mWetOut},
               {"mDry", in.mDry},             {"mOut", in.mOut}};
  for (const auto& p : pairs)
    if (!std::isfinite(p.values[0]) || !std::isfinite(p.values[1]))
      return p.name;
  const OSAA* filters[] = {&in.mUpsamplerL, &in.mDownsamplerL, &in.mUpsamplerR, &in.mDownsamplerR};
  for (const OSAA* f : filters)
    for (int k = 0; k < OSAA::kTaps; ++k)
      if (!std::isfinite(f->history(k)))
        return "half-band history";
  // The whole buffer is scanned, not just the stretch the current delay reads.
  for (const maxiDelayline* d : {&in.mDryDelayL, &in.mDryDelayR})
    for (double v : d->buffer)
      if (!std::isfinite(v))
        return "dry delay buffer";
  return nullptr;
}
