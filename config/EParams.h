#pragma once
// Parameter indices shared by the processor, the editor and the saved state.

enum EParams
{
  kThreshold = 0,
  kCompression,
  kOutputGain,
  kHPF,
  kMix,
  kMeter,        // meter reading towards the editor; no name, no type, no host parameter
  kExtSidechain, // side-chain source, set by the editor and by restores only
  kBypass,       // 1 processes, 0 passes audio through
  kOversampling,
  kNumParams
};
