#pragma once
// Shared fixtures of the graphics tests: a small delegate with three parameters, generated
// filmstrip files in a temporary folder, and pixel access to the offscreen frame.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/igraphics/IGEditorDelegate.h"
#include "platform/igraphics/IControl.h"
#include "platform/igraphics/IGraphicsLinux.h"

namespace igtest {

using namespace iplug::igraphics;
using iplug::kNoParameter;

enum TestParams
{
  kGain = 0,   // -20..20 dB, step 0.1
  kSwitch = 1, // 0/1 with display texts "Off" / "On"
  kMeter = 2,  // 0..1
  kNumTestParams
};

class TestDelegate : public IGEditorDelegate
{
public:
  TestDelegate();

  void SendParameterValueFromUI(int paramIdx, double normalizedValue) override;
  void EditorResizeFromUI(int viewWidth, int viewHeight, bool needsPlatformResize) override;

  std::vector<std::pair<int, double>> mFromUI;
  std::vector<std::pair<int, int>> mResizes;
  int mLayouts = 0;
  int mGraphicsMade = 0;
};

class TempDir
{
public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& Path() const { return mPath; }
  std::string File(const std::string& name) const { return (mPath / name).string(); }

private:
  std::filesystem::path mPath;
};

// Opaque colour of frame i in the generated strips: distinct per frame.
uint32_t FrameColor(int frame);
// A vertical strip of nFrames frames of w x frameH pixels, frame i filled with FrameColor(i).
void WriteFilmstrip(const std::string& path, int w, int frameH, int nFrames);
void WriteSolid(const std::string& path, int w, int h, uint32_t argb);

// The pixel at (x, y) of an ARGB32 surface, 0 outside it.
uint32_t PixelAt(cairo_surface_t* surface, int x, int y);

// Resources of the small test layout, made in a temporary folder.
struct TestResources
{
  TempDir dir;
  std::string background, knob, switchStrip, needle;
  TestResources();
};

// Debian's fonts-roboto-unhinted; without it texts fall back to the system's sans-serif.
inline constexpr const char* kSystemRoboto = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf";

inline constexpr uint32_t kBackgroundColor = 0xff203040;

// Positions of the test layout's controls.
inline constexpr float kKnobX = 100.f, kKnobY = 100.f;       // 40 x 40, 91 frames, kGain
inline constexpr float kSwitchAX = 300.f, kSwitchAY = 100.f; // 30 x 20, 2 frames, kSwitch
inline constexpr float kSwitchBX = 400.f, kSwitchBY = 100.f; // 30 x 20, 2 frames, kSwitch
inline constexpr float kNeedleX = 500.f, kNeedleY = 50.f;    // 50 x 30, 91 frames, kMeter

// Installs a factory for a 718 x 271 Linux graphics object and the test layout:
// resizer, background, mouse-over, bubble, knob, two switches on one parameter, needle.
void InstallTestEditor(TestDelegate& delegate, const TestResources& resources, IActionFunction knobAction = nullptr);

// A fixture with the test layout open offscreen for each test; g is its graphics object.
class OpenEditorTest : public ::testing::Test
{
protected:
  void SetUp() override { OpenEditor(); }
  void TearDown() override { delegate.CloseWindow(); }

  void OpenEditor(IActionFunction knobAction = nullptr)
  {
    InstallTestEditor(delegate, resources, knobAction);
    ASSERT_EQ(delegate.OpenWindow(nullptr), nullptr); // offscreen: no window handle
    g = delegate.GetUI();
    ASSERT_NE(g, nullptr);
  }

  TestResources resources;
  TestDelegate delegate;
  IGraphics* g = nullptr;
};

} // namespace igtest
