#pragma once
// Where each editor control sits, which filmstrip it shows and what it is bound to.
// The layout and the artwork generator both read this table, so the face's labels
// line up with the controls.

#include <array>

#include "config/EParams.h"

namespace varnel::editor {

inline constexpr const char* kBackgroundFile = "BG.png";
inline constexpr const char* kFontID = "Roboto-Regular";
inline constexpr const char* kFontFile = "Roboto-Regular.ttf";

// Knobs turn with vertical drags; four knob heights sweep the whole range.
inline constexpr double kKnobGearing = 4.0;

enum class EControlKind { kSwitch, kKnob, kBitmap };

struct ControlRow
{
  EControlKind kind;
  const char* file;
  int frames;
  float x;
  float y;
  int param;
  bool bubble;
};

// In attachment order; the needle comes last so it is drawn above the meter face.
inline constexpr std::array<ControlRow, 10> kControlTable{{
  {EControlKind::kSwitch, "VM.png", 2, 448, 33, kBypass, false},
  {EControlKind::kKnob, "KNOB.png", 91, 68, 48, kThreshold, true},
  {EControlKind::kKnob, "KNOB.png", 91, 199, 48, kCompression, true},
  {EControlKind::kKnob, "KNOB.png", 91, 329, 48, kOutputGain, true},
  {EControlKind::kKnob, "KNOB.png", 91, 199, 161, kHPF, true},
  {EControlKind::kKnob, "KNOB.png", 91, 329, 161, kMix, true},
  {EControlKind::kSwitch, "BYPASS.png", 2, 494, 163, kBypass, false},
  {EControlKind::kSwitch, "EXT.png", 2, 74, 183, kExtSidechain, false},
  {EControlKind::kSwitch, "OVER.png", 2, 498, 199, kOversampling, true},
  {EControlKind::kBitmap, "NEEDLE.png", 91, 464, 55, kMeter, false},
}};

} // namespace varnel::editor
