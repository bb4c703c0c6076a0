#pragma once
// The demo clip: four bars of drums (kick, snare, closed and open hats) and a bass line at
// 120 beats per minute, stereo, peaking at -1 dBFS.

#include "host/demo/DemoVoices.h"

namespace varnel::demo {

inline constexpr int kDemoSampleRate = 48000;
inline constexpr int kDemoBars = 4;
inline constexpr double kDemoBeatsPerMinute = 120.0;

StereoBuffer MakeDemoClip();

} // namespace varnel::demo
