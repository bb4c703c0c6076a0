#pragma once
// Plain value types of the graphics layer: rectangles, colours, text styles, blends,
// pointer modifiers and the enumerations the controls take.

#include <algorithm>
#include <cmath>

namespace iplug::igraphics {

inline constexpr int kNoTag = -1;

enum class EDirection
{
  Vertical = 0,
  Horizontal = 1
};

enum class EBlend
{
  Default = 0, // source over at full weight
  Clobber,
  SourceOver,
  SourceIn,
  SourceOut,
  SourceAtop,
  DestOver,
  DestIn,
  DestOut,
  DestAtop,
  Add,
  XOR
};

enum class EUIResizerMode
{
  Scale = 0, // the logical size stays, the draw scale follows the drag
  Size = 1   // the draw scale stays, the logical size follows the drag
};

enum class EAlign
{
  Near,
  Center,
  Far
};

enum class EVAlign
{
  Top,
  Middle,
  Bottom
};

struct IBlend
{
  EBlend mMethod = EBlend::Default;
  float mWeight = 1.f;

  IBlend() = default;
  explicit IBlend(EBlend method, float weight = 1.f) : mMethod(method), mWeight(std::clamp(weight, 0.f, 1.f)) {}
};

struct IColor
{
  int A = 255;
  int R = 0;
  int G = 0;
  int B = 0;

  constexpr IColor() = default;
  constexpr IColor(int a, int r, int g, int b) : A(a), R(r), G(g), B(b) {}
  constexpr bool operator==(const IColor&) const = default;
};

inline constexpr IColor COLOR_TRANSPARENT(0, 0, 0, 0);
inline constexpr IColor COLOR_TRANSLUCENT(10, 0, 0, 0);
inline constexpr IColor COLOR_BLACK(255, 0, 0, 0);
inline constexpr IColor COLOR_WHITE(255, 255, 255, 255);
inline constexpr IColor COLOR_GRAY(255, 127, 127, 127);
inline constexpr IColor COLOR_LIGHT_GRAY(255, 240, 240, 240);

inline constexpr const char* DEFAULT_FONT = "Roboto-Regular";
inline constexpr float DEFAULT_TEXT_SIZE = 14.f;

struct IText
{
  float mSize = DEFAULT_TEXT_SIZE;
  IColor mFGColor = COLOR_BLACK;
  const char* mFont = DEFAULT_FONT; // a font identifier registered with LoadFont
  EAlign mAlign = EAlign::Center;
  EVAlign mVAlign = EVAlign::Middle;

  constexpr IText() = default;
  constexpr IText(float size, const IColor& color = COLOR_BLACK, const char* font = DEFAULT_FONT,
                  EAlign align = EAlign::Center, EVAlign valign = EVAlign::Middle)
    : mSize(size), mFGColor(color), mFont(font), mAlign(align), mVAlign(valign) {}
};

inline constexpr IText DEFAULT_TEXT{};

// A rectangle in logical coordinates: left, top, right, bottom.
struct IRECT
{
  float L = 0.f;
  float T = 0.f;
  float R = 0.f;
  float B = 0.f;

  constexpr IRECT() = default;
  constexpr IRECT(float l, float t, float r, float b) : L(l), T(t), R(r), B(b) {}

  constexpr float W() const { return R - L; }
  constexpr float H() const { return B - T; }
  constexpr float MW() const { return 0.5f * (L + R); }
  constexpr float MH() const { return 0.5f * (T + B); }
  constexpr bool Empty() const { return !(R > L && B > T); }
  constexpr bool operator==(const IRECT&) const = default;

  // Half-open, so neighbouring rectangles never both contain a point.
  constexpr bool Contains(float x, float y) const { return !Empty() && x >= L && x < R && y >= T && y < B; }
  constexpr bool Contains(const IRECT& r) const { return r.L >= L && r.R <= R && r.T >= T && r.B <= B; }

  constexpr IRECT GetTranslated(float x, float y) const { return {L + x, T + y, R + x, B + y}; }
  constexpr IRECT GetPadded(float p) const { return {L - p, T - p, R + p, B + p}; }
  constexpr IRECT GetScaled(float s) const { return {L * s, T * s, R * s, B * s}; }
  IRECT Union(const IRECT& r) const
  {
    if (Empty())
      return r;
    if (r.Empty())
      return *this;
    return {std::min(L, r.L), std::min(T, r.T), std::max(R, r.R), std::max(B, r.B)};
  }
};

struct IMouseMod
{
  bool L = false; // left button
  bool R = false; // right button
  bool S = false; // Shift
  bool C = false; // Control
  bool A = false; // Alt

  constexpr IMouseMod() = default;
  constexpr IMouseMod(bool l, bool r = false, bool s = false, bool c = false, bool a = false)
    : L(l), R(r), S(s), C(c), A(a) {}
};

// Keys the value prompt understands; printable input arrives as text.
enum class EVirtualKey
{
  Char, // printable input in mText
  Return,
  Escape,
  Backspace,
  Delete,
  Left,
  Right,
  Home,
  End
};

struct IKeyPress
{
  EVirtualKey mKey = EVirtualKey::Char;
  char mText[8] = {}; // UTF-8 of the character typed, empty for keys without one
};

} // namespace iplug::igraphics
