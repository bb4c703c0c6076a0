#pragma once
// Sizes and proportions of the artwork, in 1x units. Positions of the controls come
// from the editor's control table; these say how big each piece is drawn.

namespace art {

inline constexpr int kKnobSize = 80;
inline constexpr int kKnobFrames = 91;
// The knob turns through 270 degrees, from 135 degrees left of top to 135 right.
inline constexpr double kKnobSweepDeg = 270.0;

inline constexpr int kMeterWidth = 240;
inline constexpr int kMeterHeight = 124;
inline constexpr int kNeedleWidth = 208;
inline constexpr int kNeedleHeight = 86; // keeps the 2x filmstrip under 16000 pixels tall, which common image tools accept
inline constexpr int kNeedleFrames = 91;
// The needle's pivot, in face coordinates: below the scale, hidden by the meter's hub.
inline constexpr double kPivotX = 568.0;
inline constexpr double kPivotY = 168.0;
inline constexpr double kNeedleSweepDeg = 90.0;
inline constexpr double kNeedleInner = 40.0;
inline constexpr double kNeedleLength = 104.0;
inline constexpr double kScaleRadius = 96.0;

inline constexpr int kBypassSize = 32;
inline constexpr int kOverSize = 24;
inline constexpr int kExtSize = 24;

// Needle angle from the vertical, clockwise, for a meter reading 0..1. A reading of 1
// (no gain reduction) rests at the right end of the scale.
inline constexpr double NeedleAngleDeg(double reading) { return -0.5 * kNeedleSweepDeg + kNeedleSweepDeg * reading; }
inline constexpr double KnobAngleDeg(double value) { return -0.5 * kKnobSweepDeg + kKnobSweepDeg * value; }

} // namespace art
