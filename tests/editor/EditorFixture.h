#pragma once
// An effect with its editor opened offscreen, a run loop whose timers the test fires by hand,
// and pointer helpers in the editor's window coordinates.

#include <gtest/gtest.h>

#include <cairo.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/ControlTable.h"
#include "platform/aax/AAX_Interfaces.h"
#include "platform/igraphics/IBitmapControl.h"
#include "platform/igraphics/IBubbleControl.h"
#include "platform/igraphics/IControl.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/aax/IRunLoop.h"
#include "platform/iplug/InstanceInfo.h"
#include "platform/iplug/MakePlug.h"
#include "plugin/Varnel.h"

// Stands in for the host's main loop: keeps the callbacks, runs them when told.
class ManualRunLoop : public iplug::IRunLoop
{
public:
  int AddTimer(Interval interval, Callback cb, void* context) override
  {
    mTimers[mNextId] = {interval, cb, context};
    return mNextId++;
  }
  void RemoveTimer(int id) override { mTimers.erase(id); }
  int AddFdWatch(int, Callback, void*) override { return mNextId++; }
  void RemoveFdWatch(int) override {}

  // Runs every timer with this interval once, as the loop would when it falls due.
  void Fire(int intervalMs)
  {
    auto timers = mTimers; // a callback may add or remove timers
    for (auto& [id, timer] : timers)
      if (timer.interval == std::chrono::milliseconds(intervalMs) && mTimers.count(id))
        timer.cb(timer.context);
  }

private:
  struct Timer
  {
    Interval interval;
    Callback cb;
    void* context;
  };
  std::map<int, Timer> mTimers;
  int mNextId = 1;
};

// The host side of one instance: keeps the plug-in's set requests until the test answers them
// the way a host does, with its own update of the host parameter.
class RecordingController : public AAX_IController
{
public:
  AAX_Result GetSampleRate(float* rate) const override
  {
    *rate = 48000.f;
    return AAX_SUCCESS;
  }
  AAX_Result SetSignalLatency(int32_t) override { return AAX_SUCCESS; }
  AAX_Result GetSignalLatency(int32_t* samples) const override
  {
    *samples = 0;
    return AAX_SUCCESS;
  }
  AAX_Result PostSetValueRequest(AAX_CParamID id, double normalized) override
  {
    mRequests.emplace_back(id, normalized);
    return AAX_SUCCESS;
  }
  AAX_Result PostTouchRequest(AAX_CParamID) override { return AAX_SUCCESS; }
  AAX_Result PostReleaseRequest(AAX_CParamID) override { return AAX_SUCCESS; }
  AAX_IEffectParameters* GetEffectParameters() override { return mEffect; }
  AAX_Result GetInputStemFormat(AAX_EStemFormat* f) const override
  {
    *f = AAX_eStemFormat_Stereo;
    return AAX_SUCCESS;
  }
  AAX_Result GetOutputStemFormat(AAX_EStemFormat* f) const override
  {
    *f = AAX_eStemFormat_Stereo;
    return AAX_SUCCESS;
  }

  void Answer()
  {
    auto requests = std::move(mRequests);
    mRequests.clear();
    for (const auto& [id, value] : requests)
      mEffect->UpdateParameterNormalizedValue(id.c_str(), value);
  }

  AAX_IEffectParameters* mEffect = nullptr;
  std::vector<std::pair<std::string, double>> mRequests;
};

// Pixel size of a PNG in the bundle's resource folder, or 0 x 0 when it cannot be read.
struct PngSize
{
  int width = 0;
  int height = 0;
};
inline PngSize ReadPngSize(const std::string& path)
{
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  PngSize size;
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS)
    size = {cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
  cairo_surface_destroy(s);
  return size;
}

class EditorTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    iplug::SetHostRunLoop(&mLoop);
    mPlug.reset(static_cast<Varnel*>(iplug::MakePlug(iplug::InstanceInfo{})));
    mHost.mEffect = mPlug.get();
    ASSERT_EQ(mPlug->Initialize(&mHost), AAX_SUCCESS);
  }

  void TearDown() override
  {
    mPlug->CloseWindow();
    mPlug->Uninitialize();
    mPlug.reset();
    iplug::SetHostRunLoop(nullptr);
  }

  iplug::igraphics::IGraphics* Open()
  {
    mPlug->OpenWindow(nullptr);
    return mPlug->GetUI();
  }
  void Close() { mPlug->CloseWindow(); }
  iplug::igraphics::IGraphics* UI() const { return mPlug->GetUI(); }

  // List entry i + 1: the background is entry 0.
  iplug::igraphics::IControl* Row(size_t i) const { return UI()->GetControl(static_cast<int>(i) + 1); }
  iplug::igraphics::IBitmapControl* BitmapRow(size_t i) const
  {
    return dynamic_cast<iplug::igraphics::IBitmapControl*>(Row(i));
  }
  int Frame(size_t i) const { return BitmapRow(i)->GetFrame(); }

  // The framework's 20 ms timer: queued host changes reach the editor, then OnIdle.
  void RunIdleTimer() { mLoop.Fire(20); }

  float Scale() const { return UI()->GetDrawScale(); }
  void Press(float x, float y, iplug::igraphics::IMouseMod mod = LeftButton())
  {
    UI()->OnMouseDown(x * Scale(), y * Scale(), mod);
  }
  void MoveTo(float x, float y, iplug::igraphics::IMouseMod mod = LeftButton())
  {
    UI()->OnMouseMove(x * Scale(), y * Scale(), mod);
  }
  void Release(float x, float y) { UI()->OnMouseUp(x * Scale(), y * Scale(), LeftButton()); }
  void ClickAt(float x, float y)
  {
    Press(x, y);
    Release(x, y);
  }
  void Click(const iplug::igraphics::IControl* c) { ClickAt(c->GetRECT().MW(), c->GetRECT().MH()); }

  static iplug::igraphics::IMouseMod LeftButton()
  {
    iplug::igraphics::IMouseMod mod;
    mod.L = true;
    return mod;
  }

  double Param(int idx) const { return mPlug->GetParam(idx)->Value(); }

  ManualRunLoop mLoop;
  RecordingController mHost;
  std::unique_ptr<Varnel> mPlug;
};
