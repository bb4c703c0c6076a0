// Opening and closing the editor, its redraw timer, its remembered size and scale, the editor
// part of the state, and parameter values reaching the controls.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "TestSupport.h"
#include "platform/aax/IRunLoop.h"
#include "platform/igraphics/ICornerResizerControl.h"
#include "platform/iplug/IByteChunk.h"
#include "platform/iplug/IParam.h"
#include "tests/support/StateLayout.h"

namespace igtest {
namespace {

using testsupport::EditorFields;

// Checks the editor's life around its delegate: opening and closing, the redraw timer, the size
// and scale kept between openings, and values sent to the controls. The editor state is three
// fields of four bytes, width, height and scale; Chunk builds such a state, possibly cut short,
// and Saved reads back what the delegate would store. While the editor is open the state comes
// from the live editor, and closing it hands those values to the delegate for the next opening. A
// restore therefore acts differently on an open and a closed editor, and both are tested.
EditorFields Saved(const TestDelegate& d)
{
  iplug::IByteChunk chunk;
  EXPECT_TRUE(d.SerializeEditorState(chunk));
  EXPECT_EQ(chunk.Size(), 12);
  return testsupport::EditorFieldsOf(chunk.GetData());
}

// Writes all three fields and then cuts the chunk to keepBytes, so a truncated state has real data
// up to the cut. With 8 bytes, width and height are whole and the scale is missing.
iplug::IByteChunk Chunk(int32_t w, int32_t h, float s, int keepBytes = 12)
{
  iplug::IByteChunk chunk;
  chunk.Put(&w);
  chunk.Put(&h);
  chunk.Put(&s);
  chunk.Resize(keepBytes);
  return chunk;
}

class EditorDelegateTest : public ::testing::Test
{
protected:
  // Only installs the factory and layout; the tests open the editor themselves because many of
  // them need a closed one first.
  void SetUp() override { InstallTestEditor(delegate, resources); }
  void TearDown() override { delegate.CloseWindow(); }

  // Declared before the delegate and so destroyed after it: the image files stay available as long
  // as the delegate exists.
  TestResources resources;
  TestDelegate delegate;
};

TEST_F(EditorDelegateTest, NoFactoryNoEditor)
{
  TestDelegate bare;
  EXPECT_EQ(bare.CreateGraphics(), nullptr);
  EXPECT_EQ(bare.OpenWindow(nullptr), nullptr);
  EXPECT_EQ(bare.GetUI(), nullptr);
  bare.CloseWindow(); // harmless
}

// The host's loop as far as the redraw timer goes: what was asked for, and what is still on it.
struct RecordingRunLoop : iplug::IRunLoop
{
  int AddTimer(Interval interval, Callback, void*) override
  {
    intervals.push_back(interval);
    ++running;
    return static_cast<int>(intervals.size());
  }
  void RemoveTimer(int) override { --running; }
  int AddFdWatch(int, Callback, void*) override { return 0; }
  void RemoveFdWatch(int) override {}

  std::vector<Interval> intervals;
  int running = 0;
};

TEST(RedrawTimerTest, OneFrameApartWhileOpen)
{
  // The rates include ones whose interval is no whole number of milliseconds, such as 60 and 144,
  // and 0 for no timer at all.
  const int rates[] = {60, 30, 24, 144, 0};
  for (const int fps : rates)
  {
    RecordingRunLoop loop;
    iplug::SetHostRunLoop(&loop);
    TestDelegate delegate;
    {
      // The inner block ends the editor's life while the run loop is still installed, so closing
      // can take its timer off the same loop.
      IGraphicsLinux g(delegate, 718, 271, fps, 1.f);
      ASSERT_TRUE(g.OpenWindow(nullptr)) << fps;
      if (fps > 0)
      {
        ASSERT_EQ(loop.intervals.size(), 1u) << fps;
        // fps calls a second: 1/60 s at 60, where whole milliseconds would give 17 and 58.8 calls.
        EXPECT_DOUBLE_EQ(loop.intervals[0].count() * fps, 1000.0) << fps;
        EXPECT_EQ(loop.running, 1) << fps;
      }
      else
        EXPECT_TRUE(loop.intervals.empty()); // no frame rate, no redraw timer
      g.CloseWindow();
      // Also holds for a rate of 0: closing must not remove a timer that was not added.
      EXPECT_EQ(loop.running, 0) << fps;
    }
    // The loop object ends with this pass, so the global pointer must not outlive it.
    iplug::SetHostRunLoop(nullptr);
  }
}

TEST_F(EditorDelegateTest, EachOpeningMakesAFreshEditor)
{
  // Zeros stand for a delegate that has not yet had an editor. After the first closing the same
  // fields hold the real size and scale.
  const EditorFields never = Saved(delegate);
  EXPECT_EQ(never.width, 0);
  EXPECT_EQ(never.height, 0);
  EXPECT_EQ(never.scale, 0.f);

  delegate.OpenWindow(nullptr);
  IGraphics* first = delegate.GetUI();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->NControls(), 5);
  EXPECT_NE(first->GetCornerResizer(), nullptr);
  EXPECT_NE(first->GetBubbleControl(), nullptr);
  delegate.CloseWindow();
  EXPECT_EQ(delegate.GetUI(), nullptr);
  const EditorFields closed = Saved(delegate);
  EXPECT_EQ(closed.width, 718);
  EXPECT_EQ(closed.height, 271);
  EXPECT_EQ(closed.scale, 1.f);

  delegate.OpenWindow(nullptr);
  EXPECT_EQ(delegate.mGraphicsMade, 2);
  EXPECT_EQ(delegate.mLayouts, 2);
  EXPECT_EQ(delegate.GetUI()->NControls(), 5); // nothing duplicated
}

TEST_F(EditorDelegateTest, OpeningShowsCurrentParameterValues)
{
  // 20 is the top of the gain range and so 1.0 on the knob. Controls 2 and 3 share the switch
  // parameter and both have to show it.
  delegate.GetParam(kGain)->Set(20.0);
  delegate.GetParam(kSwitch)->Set(1.0);
  delegate.OpenWindow(nullptr);
  IGraphics* g = delegate.GetUI();
  EXPECT_EQ(g->GetControl(1)->GetValue(), 1.0);
  EXPECT_EQ(g->GetControl(2)->GetValue(), 1.0);
  EXPECT_EQ(g->GetControl(3)->GetValue(), 1.0);
  // Filling the controls on opening must not come back to the delegate as if the user had changed
  // something.
  EXPECT_TRUE(delegate.mFromUI.empty());
}

TEST_F(EditorDelegateTest, ClosingAtScaleTwoReopensAtScaleTwoBeforeTheLayout)
{
  delegate.OpenWindow(nullptr);
  delegate.GetUI()->Resize(718, 271, 2.f);
  EXPECT_EQ(delegate.GetUI()->WindowWidth(), 1436);
  delegate.CloseWindow();

  float scaleAtLayout = 0.f;
  auto layout = delegate.mLayoutFunc;
  // Wraps the original layout to note the scale at its start. The copy still has to run, since it
  // attaches the controls and the resizer checked below.
  delegate.mLayoutFunc = [&](IGraphics* g) {
    scaleAtLayout = g->GetDrawScale();
    layout(g);
  };
  delegate.OpenWindow(nullptr);
  EXPECT_EQ(scaleAtLayout, 2.f);
  EXPECT_EQ(delegate.GetUI()->Width(), 718);
  EXPECT_EQ(delegate.GetUI()->WindowHeight(), 542);
  // The resizer is laid out for the scale: 20 window points are 10 logical ones.
  EXPECT_EQ(delegate.GetUI()->GetCornerResizer()->GetRECT(), IRECT(708, 261, 718, 271));
}

TEST_F(EditorDelegateTest, RestoreWhileClosed)
{
  struct Case
  {
    const char* what;
    iplug::IByteChunk chunk;
    int result;
    EditorFields remembered;
    float scaleAtNextOpening;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // A complete state returns 12, the position after it, and a short one -1, though the fields that
  // are whole are kept. A scale that is not finite is stored as 0, and 0 opens at 1. A scale of 9
  // is remembered as it is and limited to 2 only on opening.
  Case cases[] = {
    {"whole", Chunk(718, 271, 1.5f), 12, {718, 271, 1.5f}, 1.5f},
    {"zeros", Chunk(0, 0, 0.f), 12, {0, 0, 0.f}, 1.f},
    {"empty", Chunk(718, 271, 1.5f, 0), -1, {0, 0, 0.f}, 1.f},
    {"width only", Chunk(700, 271, 1.5f, 4), -1, {700, 0, 0.f}, 1.f},
    {"eight bytes", Chunk(700, 300, 1.5f, 8), -1, {700, 300, 0.f}, 1.f},
    {"eleven bytes", Chunk(700, 300, 1.5f, 11), -1, {700, 300, 0.f}, 1.f},
    {"NaN scale", Chunk(718, 271, nan), 12, {718, 271, 0.f}, 1.f},
    {"infinite scale", Chunk(718, 271, inf), 12, {718, 271, 0.f}, 1.f},
    {"beyond the limits", Chunk(5000, 10, 9.f), 12, {5000, 10, 9.f}, 2.f},
  };
  for (Case& c : cases)
  {
    EXPECT_EQ(delegate.UnserializeEditorState(c.chunk, 0), c.result) << c.what;
    const EditorFields saved = Saved(delegate); // saved back unchanged while closed
    EXPECT_EQ(saved.width, c.remembered.width) << c.what;
    EXPECT_EQ(saved.height, c.remembered.height) << c.what;
    EXPECT_EQ(saved.scale, c.remembered.scale) << c.what;
    delegate.OpenWindow(nullptr);
    EXPECT_EQ(delegate.GetUI()->GetDrawScale(), c.scaleAtNextOpening) << c.what;
    delegate.CloseWindow();
    // Closing has just stored this pass's size and scale. Zeros bring back the state of a delegate
    // not yet opened, so the next case does not see them.
    delegate.UnserializeEditorState(Chunk(0, 0, 0.f), 0);
  }
  // The limits bring the size within 359..1436 x 135..542.
  delegate.UnserializeEditorState(Chunk(5000, 10, 9.f), 0);
  delegate.OpenWindow(nullptr);
  EXPECT_EQ(delegate.GetUI()->Width(), 1436);
  EXPECT_EQ(delegate.GetUI()->Height(), 135);
}

TEST_F(EditorDelegateTest, RestoreWhileOpen)
{
  delegate.OpenWindow(nullptr);
  IGraphics* g = delegate.GetUI();
  // Zeros are a valid state and are read to the end, but they carry no size, so the open editor
  // keeps its own.
  EXPECT_EQ(delegate.UnserializeEditorState(Chunk(0, 0, 0.f), 0), 12);
  EXPECT_EQ(g->GetDrawScale(), 1.f);
  // Unlike on a closed editor, the whole fields of a short state are not applied: the editor takes
  // the state entirely or not at all.
  EXPECT_EQ(delegate.UnserializeEditorState(Chunk(718, 271, 1.5f, 8), 0), -1);
  EXPECT_EQ(g->GetDrawScale(), 1.f);
  // From position 4 only eight of the twelve bytes remain, so this counts as too short.
  EXPECT_EQ(delegate.UnserializeEditorState(Chunk(718, 271, 1.5f), 4), -1); // start inside the fields
  EXPECT_EQ(g->GetDrawScale(), 1.f);
  EXPECT_TRUE(delegate.mResizes.empty());

  EXPECT_EQ(delegate.UnserializeEditorState(Chunk(718, 271, 1.5f), 0), 12);
  EXPECT_EQ(g->GetDrawScale(), 1.5f);
  EXPECT_EQ(g->WindowWidth(), 1077);
  ASSERT_EQ(delegate.mResizes.size(), 1u);
  // The window is 718 * 1.5 = 1077 wide; the height of 271 * 1.5 = 406.5 becomes 406.
  EXPECT_EQ(delegate.mResizes[0], std::make_pair(1077, 406));
  // The same values again change nothing.
  delegate.UnserializeEditorState(Chunk(718, 271, 1.5f), 0);
  EXPECT_EQ(delegate.mResizes.size(), 1u);
  const EditorFields saved = Saved(delegate);
  EXPECT_EQ(saved.scale, 1.5f);
  // The remembered values are the ones of the last closing, not of a restore while open.
  EXPECT_EQ(delegate.GetRememberedScale(), 0.f);
}

TEST_F(EditorDelegateTest, DelegateValuesSetControlsOnly)
{
  delegate.OpenWindow(nullptr);
  IGraphics* g = delegate.GetUI();
  int actions = 0;
  g->GetControl(4)->SetActionFunction([&](IControl*) { ++actions; });
  struct Case
  {
    double value;
    bool normalized;
    double shown;
  };
  // Plain values are limited to the meter's range and normalized ones to 0..1, so 1.7 and 4.0 both
  // show 1.0.
  const Case cases[] = {{0.5, false, 0.5}, {1.7, false, 1.0}, {-3.0, false, 0.0}, {0.25, true, 0.25}, {4.0, true, 1.0}};
  for (const Case& c : cases)
  {
    delegate.SendParameterValueFromDelegate(kMeter, c.value, c.normalized);
    EXPECT_EQ(g->GetControl(4)->GetValue(), c.shown) << c.value;
  }
  EXPECT_EQ(delegate.GetParam(kMeter)->Value(), 0.0); // the reading never enters the parameter
  EXPECT_EQ(actions, 0);
  EXPECT_TRUE(delegate.mFromUI.empty());
  // Unknown indices reach nothing.
  delegate.SendParameterValueFromDelegate(99, 1.0, false);
  delegate.SendParameterValueFromDelegate(-1, 1.0, true);
}

TEST_F(EditorDelegateTest, ClosedEditorIgnoresDelegateValues)
{
  delegate.SendParameterValueFromDelegate(kMeter, 1.0, false);
  delegate.OpenWindow(nullptr);
  // The value sent while closed is not kept for later. Opening reads the parameter, which such a
  // value does not change.
  EXPECT_EQ(delegate.GetUI()->GetControl(4)->GetValue(), 0.0);
}

TEST_F(EditorDelegateTest, SnapshotIsAllOrNothing)
{
  delegate.OpenWindow(nullptr);
  std::string error;
  const std::string good = resources.dir.File("snap.png");
  ASSERT_TRUE(delegate.GetUI()->WritePNG(good.c_str(), error)) << error;
  EXPECT_TRUE(std::filesystem::exists(good));
  // The .part name must be gone after success, and after a failure neither it nor the target may
  // exist.
  EXPECT_FALSE(std::filesystem::exists(good + ".part"));

  // The folder does not exist, so writing has to fail, return false and fill in the error text.
  const std::string bad = resources.dir.File("no-such-folder/snap.png");
  EXPECT_FALSE(delegate.GetUI()->WritePNG(bad.c_str(), error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(std::filesystem::exists(bad));
  EXPECT_FALSE(std::filesystem::exists(bad + ".part"));
}

} // namespace
} // namespace igtest
