#pragma once
// Where each editor control sits, which filmstrip it shows and what it is bound to.
// The layout and the artwork generator both read this table, so the face's labels
// line up with the controls.

#include <array>

namespace varnel::editor {

inline constexpr int kEditorWidth = 718;
inline constexpr int kEditorHeight = 271;
inline constexpr int kEditorFPS = 60;
inline constexpr float kEditorScale = 1.f;

inline constexpr const char* kBackgroundFile = "BG.png";
inline constexpr const char* kFontID = "Roboto-Regular";
inline constexpr const char* kFontFile = "Roboto-Regular.ttf";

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

// Parameter indices as the effect numbers them.
namespace param {
inline constexpr int kThreshold = 0, kCompression = 1, kOutputGain = 2, kHPF = 3, kMix = 4, kMeter = 5,
                     kExtSidechain = 6, kBypass = 7, kOversampling = 8;
}

// In attachment order; the needle comes last so it is drawn above the meter face.
inline constexpr std::array<ControlRow, 10> kControlTable{{
  {EControlKind::kSwitch, "VM.png", 2, 448, 33, param::kBypass, false},
  {EControlKind::kKnob, "KNOB.png", 91, 68, 48, param::kThreshold, true},
  {EControlKind::kKnob, "KNOB.png", 91, 199, 48, param::kCompression, true},
  {EControlKind::kKnob, "KNOB.png", 91, 329, 48, param::kOutputGain, true},
  {EControlKind::kKnob, "KNOB.png", 91, 199, 161, param::kHPF, true},
  {EControlKind::kKnob, "KNOB.png", 91, 329, 161, param::kMix, true},
  {EControlKind::kSwitch, "BYPASS.png", 2, 494, 163, param::kBypass, false},
  {EControlKind::kSwitch, "EXT.png", 2, 74, 183, param::kExtSidechain, false},
  {EControlKind::kSwitch, "OVER.png", 2, 498, 199, param::kOversampling, true},
  {EControlKind::kBitmap, "NEEDLE.png", 91, 464, 55, param::kMeter, false},
}};

} // namespace varnel::editor
