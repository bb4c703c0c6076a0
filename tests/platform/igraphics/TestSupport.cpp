/*
 * Builds the ground the graphics tests stand on: a delegate that records calls, a folder that
 * removes itself, strips painted with cairo and a small editor layout. Constructing TestResources
 * writes the PNG files, and InstallTestEditor stores two callbacks on the delegate that later
 * create the graphics object and load those files. The callbacks hold references, so the delegate
 * and the resources must outlive every use of them. Since each generated frame has its own colour,
 * a test can read a pixel back and tell which frame was drawn.
 */
#include "TestSupport.h"

#include <stdlib.h>

#include <stdexcept>

#include "platform/igraphics/IBKnobControl.h"
#include "platform/igraphics/IBSwitchControl.h"
#include "platform/igraphics/IBitmapControl.h"
#include "platform/iplug/IParam.h"

namespace igtest {

TestDelegate::TestDelegate() : IGEditorDelegate(kNumTestParams)
{
  GetParam(kGain)->InitDouble("Gain", 0.0, -20.0, 20.0, 0.1, "dB");
  GetParam(kSwitch)->InitInt("Switch", 0, 0, 1);
  GetParam(kSwitch)->SetDisplayText(0, "Off");
  GetParam(kSwitch)->SetDisplayText(1, "On");
  GetParam(kMeter)->InitDouble("Meter", 0.0, 0.0, 1.0, 0.01);
  SetEditorSize(718, 271);
  // Half and double the editor size: 718 gives 359 and 1436, while 271 gives 135, rounded down,
  // and 542.
  SetSizeConstraints(359, 1436, 135, 542);
}

// Records the change and still passes it to the base class, so the normal handling takes place as
// well.
void TestDelegate::SendParameterValueFromUI(int paramIdx, double normalizedValue)
{
  mFromUI.emplace_back(paramIdx, normalizedValue);
  IGEditorDelegate::SendParameterValueFromUI(paramIdx, normalizedValue);
}

// Records the requested size and goes no further; the base class is not called.
void TestDelegate::EditorResizeFromUI(int viewWidth, int viewHeight, bool)
{
  mResizes.emplace_back(viewWidth, viewHeight);
}

TempDir::TempDir()
{
  // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and
  // afterwards the string holds the real folder name.
  std::string pattern = (std::filesystem::temp_directory_path() / "igraphics-test-XXXXXX").string();
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("cannot make a temporary folder");
  mPath = pattern;
}

TempDir::~TempDir()
{
  // The overload with an error code is used so that a failed removal does not throw out of the
  // destructor.
  std::error_code ec;
  std::filesystem::remove_all(mPath, ec);
}

uint32_t FrameColor(int frame)
{
  // Frame 46 gives red 92, green 100 and blue 154, or 0xff5c649a. Red holds twice the frame number
  // and fits its byte up to frame 127, enough for the 91-frame strips.
  return 0xff000000u | (static_cast<uint32_t>(frame * 2) << 16) | (100u << 8) | static_cast<uint32_t>(200 - frame);
}

// Paints the frames from top to bottom. With a null color function every frame takes the solid
// colour instead.
static void WriteStrip(const std::string& path, int w, int frameH, int nFrames, uint32_t (*color)(int), uint32_t solid)
{
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, frameH * nFrames);
  cairo_t* cr = cairo_create(s);
  for (int i = 0; i < nFrames; ++i)
  {
    const uint32_t c = color ? color(i) : solid;
    cairo_set_source_rgba(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0, (c >> 24) / 255.0);
    cairo_rectangle(cr, 0, i * frameH, w, frameH);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  if (cairo_surface_write_to_png(s, path.c_str()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + path);
  cairo_surface_destroy(s);
}

void WriteFilmstrip(const std::string& path, int w, int frameH, int nFrames) { WriteStrip(path, w, frameH, nFrames, FrameColor, 0); }

void WriteSolid(const std::string& path, int w, int h, uint32_t argb) { WriteStrip(path, w, h, 1, nullptr, argb); }

uint32_t PixelAt(cairo_surface_t* surface, int x, int y)
{
  // A result of 0 cannot be mistaken for a generated colour, as those have full alpha.
  if (!surface || x < 0 || y < 0 || x >= cairo_image_surface_get_width(surface) || y >= cairo_image_surface_get_height(surface))
    return 0;
  // Cairo requires a flush before the pixel memory is read directly.
  cairo_surface_flush(surface);
  // The stride is in bytes and may exceed four times the width, so rows are stepped by it and only
  // then is the row read as 32-bit pixels.
  const unsigned char* row = cairo_image_surface_get_data(surface) + static_cast<size_t>(y) * cairo_image_surface_get_stride(surface);
  return reinterpret_cast<const uint32_t*>(row)[x];
}

TestResources::TestResources()
  : background(dir.File("bg.png")), knob(dir.File("knob.png")), switchStrip(dir.File("switch.png")), needle(dir.File("needle.png"))
{
  WriteSolid(background, 718, 271, kBackgroundColor);
  WriteFilmstrip(knob, 40, 40, 91);
  WriteFilmstrip(switchStrip, 30, 20, 2);
  WriteFilmstrip(needle, 50, 30, 91);
}

void InstallTestEditor(TestDelegate& delegate, const TestResources& resources, IActionFunction knobAction)
{
  delegate.mMakeGraphicsFunc = [&delegate] {
    ++delegate.mGraphicsMade;
    auto* g = new IGraphicsLinux(delegate, 718, 271, 60, 1.f);
    g->SetBundleID("com.example.igraphics-test");
    g->SetSharedResourcesSubPath("IGraphicsTest");
    return g;
  };
  // The resources are held by reference and the action is copied, so a caller may pass a temporary
  // action but not temporary resources.
  delegate.mLayoutFunc = [&delegate, &resources, knobAction](IGraphics* g) {
    ++delegate.mLayouts;
    g->AttachCornerResizer(EUIResizerMode::Scale, false, COLOR_TRANSLUCENT, COLOR_BLACK, COLOR_BLACK, 20.f);
    g->AttachBackground(resources.background.c_str());
    g->EnableMouseOver(true);
    g->EnableMultiTouch(g->PlatformSupportsMultiTouch());
    g->AttachBubbleControl(DEFAULT_TEXT);
    g->LoadFont("Roboto-Regular", kSystemRoboto);
    // The order of attachment sets the indices tests use: the background is 0, the knob 1, the
    // switches 2 and 3, the needle 4. The resizer and the bubble are not counted among them.
    g->AttachControl(new IBKnobControl(kKnobX, kKnobY, g->LoadBitmap(resources.knob.c_str(), 91, false, 0), kGain))
      ->SetActionFunction(knobAction);
    g->AttachControl(new IBSwitchControl(kSwitchAX, kSwitchAY, g->LoadBitmap(resources.switchStrip.c_str(), 2, false, 0), kSwitch));
    g->AttachControl(new IBSwitchControl(kSwitchBX, kSwitchBY, g->LoadBitmap(resources.switchStrip.c_str(), 2, false, 0), kSwitch));
    g->AttachControl(new IBitmapControl(kNeedleX, kNeedleY, g->LoadBitmap(resources.needle.c_str(), 91, false, 0), kMeter, EBlend::Default));
  };
}

} // namespace igtest
