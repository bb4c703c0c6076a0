// The editor in a real X11 window under Xvfb, driven with xdotool: clicks of every button, a
// drag and a typed value must reach the parameters, and the server's Xft.dpi sets the screen
// scale. Skipped when no X server can be started.

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/igraphics/IBitmapControl.h"
#include "platform/iplug/IParam.h"
#include "platform/aax/IRunLoop.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Xvfb.h"

// After the framework headers: Xlib defines macros such as Bool.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace igtest {
namespace {

using Clock = std::chrono::steady_clock;

// The host's main loop as a plug-in sees it: timers and descriptor watches on one thread.
class PollRunLoop : public iplug::IRunLoop
{
public:
  int AddTimer(Interval interval, Callback cb, void* context) override
  {
    const auto step = std::chrono::duration_cast<Clock::duration>(interval);
    mTimers.push_back({++mNextId, step, Clock::now() + step, cb, context});
    return mNextId;
  }
  void RemoveTimer(int id) override { std::erase_if(mTimers, [id](const Timer& t) { return t.id == id; }); }
  int AddFdWatch(int fd, Callback cb, void* context) override
  {
    mWatches.push_back({++mNextId, fd, cb, context});
    return mNextId;
  }
  void RemoveFdWatch(int id) override { std::erase_if(mWatches, [id](const Watch& w) { return w.id == id; }); }

  // Serves timers and watches until done() or the time is up.
  template <class Done>
  void RunUntil(Done done, int maxMs)
  {
    const auto end = Clock::now() + std::chrono::milliseconds(maxMs);
    while (!done() && Clock::now() < end)
    {
      std::vector<pollfd> fds;
      for (const Watch& w : mWatches)
        fds.push_back({w.fd, POLLIN, 0});
      poll(fds.data(), fds.size(), 5);
      const std::vector<Watch> watches = mWatches;
      for (size_t i = 0; i < fds.size(); ++i)
      {
        if (fds[i].revents & POLLIN)
          watches[i].cb(watches[i].context);
      }
      const auto now = Clock::now();
      const std::vector<Timer> timers = mTimers;
      for (const Timer& t : timers)
      {
        if (now < t.due)
          continue;
        for (Timer& live : mTimers)
          if (live.id == t.id)
            live.due = now + live.step;
        t.cb(t.context);
      }
    }
  }
  void RunFor(int ms) { RunUntil([] { return false; }, ms); }

  size_t NTimers() const { return mTimers.size(); }
  size_t NWatches() const { return mWatches.size(); }

private:
  struct Timer
  {
    int id;
    Clock::duration step;
    Clock::time_point due;
    Callback cb;
    void* context;
  };
  struct Watch
  {
    int id, fd;
    Callback cb;
    void* context;
  };
  std::vector<Timer> mTimers;
  std::vector<Watch> mWatches;
  int mNextId = 0;
};

class X11EditorTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    if (!mXvfb.Start("2400x1000x24"))
      GTEST_SKIP() << "no X server could be started (Xvfb missing or failing); the X11 editor test is skipped";

    mDisplay = XOpenDisplay(nullptr);
    ASSERT_NE(mDisplay, nullptr);
    mParent = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 718, 271, 0, 0, 0);
    XMapWindow(mDisplay, mParent);
    XSync(mDisplay, False);
    iplug::SetHostRunLoop(&mLoop);
    InstallTestEditor(mDelegate, mResources);
  }

  void TearDown() override
  {
    mDelegate.CloseWindow();
    iplug::SetHostRunLoop(nullptr);
    if (mDisplay)
      XCloseDisplay(mDisplay);
  }

  // Runs xdotool with the window id filled in for "W", serving the editor meanwhile.
  void XDoTool(std::vector<std::string> args)
  {
    args.insert(args.begin(), "xdotool");
    for (std::string& a : args)
      if (a == "W")
        a = std::to_string(mChild);
    const pid_t pid = testsupport::SpawnChild(args);
    ASSERT_GT(pid, 0);
    int status = -1;
    mLoop.RunUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 10000);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "xdotool failed";
    mLoop.RunFor(150);
  }

  // The resource text a desktop session leaves on the root window, read by each new connection.
  void SetServerResources(const std::string& text)
  {
    XChangeProperty(mDisplay, DefaultRootWindow(mDisplay), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    XSync(mDisplay, False);
  }

  bool OpenEditor()
  {
    void* handle = mDelegate.OpenWindow(reinterpret_cast<void*>(static_cast<uintptr_t>(mParent)));
    mChild = static_cast<unsigned long>(reinterpret_cast<uintptr_t>(handle));
    return handle != nullptr;
  }

  std::pair<int, int> ChildSize()
  {
    XSync(mDisplay, False);
    mLoop.RunFor(50);
    XWindowAttributes attributes {};
    XGetWindowAttributes(mDisplay, static_cast<Window>(mChild), &attributes);
    return {attributes.width, attributes.height};
  }

  testsupport::Xvfb mXvfb;
  Display* mDisplay = nullptr;
  Window mParent = 0;
  unsigned long mChild = 0;
  PollRunLoop mLoop;
  TestResources mResources;
  TestDelegate mDelegate;
};

TEST_F(X11EditorTest, ClicksDragsAndTypingReachTheParameters)
{
  ASSERT_TRUE(OpenEditor());
  EXPECT_EQ(mDelegate.GetUI()->GetScreenScale(), 1.f); // the server has no Xft.dpi
  EXPECT_EQ(mLoop.NTimers(), 1u);
  EXPECT_EQ(mLoop.NWatches(), 1u);
  mLoop.RunFor(200);

  // A click on the first switch turns the parameter on; its peer follows.
  XDoTool({"mousemove", "--window", "W", "315", "110", "click", "1"});
  EXPECT_EQ(mDelegate.GetParam(kSwitch)->Value(), 1.0);
  EXPECT_EQ(mDelegate.GetUI()->GetControl(3)->GetValue(), 1.0);

  // A drag of one knob height upwards: 0 dB (0.5) + 0.25 of the range = 10 dB.
  XDoTool({"mousemove", "--window", "W", "120", "120", "sleep", "0.1", "mousedown", "1", "sleep", "0.1",
           "mousemove", "--window", "W", "120", "80", "sleep", "0.1", "mouseup", "1"});
  EXPECT_DOUBLE_EQ(mDelegate.GetParam(kGain)->Value(), 10.0);

  // A double-click opens the prompt; the typed value is set with Enter.
  XDoTool({"mousemove", "--window", "W", "120", "120", "click", "--repeat", "2", "--delay", "80", "1"});
  ASSERT_NE(mDelegate.GetUI()->GetTextEntryControl(), nullptr);
  XDoTool({"key", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "minus", "type", "4.5"});
  XDoTool({"key", "Return"});
  EXPECT_EQ(mDelegate.GetUI()->GetTextEntryControl(), nullptr);
  EXPECT_DOUBLE_EQ(mDelegate.GetParam(kGain)->Value(), -4.5);

  // The window follows the draw scale.
  mDelegate.GetUI()->Resize(718, 271, 2.f);
  EXPECT_EQ(ChildSize(), std::make_pair(1436, 542));

  mDelegate.CloseWindow();
  EXPECT_EQ(mLoop.NTimers(), 0u);
  EXPECT_EQ(mLoop.NWatches(), 0u);
}

TEST_F(X11EditorTest, EveryButtonTogglesASwitch)
{
  ASSERT_TRUE(OpenEditor());
  mLoop.RunFor(100);
  struct Press
  {
    const char* button;
    double expected;
  };
  const Press presses[] = {{"1", 1.0}, {"3", 0.0}, {"2", 1.0}, {"3", 0.0}, {"1", 1.0}};
  for (const Press& p : presses)
  {
    XDoTool({"mousemove", "--window", "W", "315", "110", "click", p.button});
    EXPECT_EQ(mDelegate.GetParam(kSwitch)->Value(), p.expected) << "button " << p.button;
    EXPECT_EQ(mDelegate.GetUI()->GetControl(3)->GetValue(), p.expected) << "button " << p.button;
  }
}

TEST_F(X11EditorTest, XftDpiSetsTheScreenScale)
{
  WriteFilmstrip(mResources.dir.File("knob@2x.png"), 80, 80, 91);
  struct Case
  {
    const char* resources;
    float scale;
  };
  const Case cases[] = {
    {"Xft.antialias:\t1\nXft.dpi:\t192\n", 2.f}, {"Xft.dpi:\t96\n", 1.f}, {"Xft.dpi:\tdense\n", 1.f},
    {"Xft.dpi:\t288\n", 3.f},
  };
  for (const Case& c : cases)
  {
    SetServerResources(c.resources);
    ASSERT_TRUE(OpenEditor()) << c.resources;
    IGraphics* g = mDelegate.GetUI();
    EXPECT_EQ(g->GetScreenScale(), c.scale) << c.resources;
    // The window has the pixels of the logical size at that scale; the host is told the same.
    const int w = static_cast<int>(718 * c.scale), h = static_cast<int>(271 * c.scale);
    EXPECT_EQ(ChildSize(), std::make_pair(w, h)) << c.resources;
    EXPECT_EQ(std::make_pair(g->BackBufferWidth(), g->BackBufferHeight()), std::make_pair(w, h)) << c.resources;
    // Dense screens take the double variant (a 3x screen too, as no 3x file exists), measured in 1x units.
    const IBitmap& knob = static_cast<IBitmapControl*>(g->GetControl(1))->GetBitmap();
    EXPECT_EQ(knob.GetDrawScale(), c.scale > 1.f ? 2 : 1) << c.resources;
    EXPECT_EQ(knob.W(), 40) << c.resources;

    // Pointer positions in pixels reach the controls in logical units, once the host's window
    // has followed.
    XResizeWindow(mDisplay, mParent, static_cast<unsigned>(w), static_cast<unsigned>(h));
    XSync(mDisplay, False);
    const double before = mDelegate.GetParam(kSwitch)->Value();
    XDoTool({"mousemove", "--window", "W", std::to_string(static_cast<int>(315 * c.scale)),
             std::to_string(static_cast<int>(110 * c.scale)), "click", "1"});
    EXPECT_EQ(mDelegate.GetParam(kSwitch)->Value(), 1.0 - before) << c.resources;

    const size_t resizes = mDelegate.mResizes.size();
    g->Resize(718, 271, 1.5f);
    ASSERT_EQ(mDelegate.mResizes.size(), resizes + 1) << c.resources;
    EXPECT_EQ(mDelegate.mResizes.back(), std::make_pair(static_cast<int>(1077 * c.scale), static_cast<int>(406 * c.scale)))
      << c.resources;
    EXPECT_EQ(ChildSize(), mDelegate.mResizes.back()) << c.resources;
    g->Resize(718, 271, 1.f); // the next opening starts from scale 1 again
    mDelegate.CloseWindow();
  }
}

TEST_F(X11EditorTest, HostDestroyingItsWindowFirstIsSurvived)
{
  ASSERT_NE(mDelegate.OpenWindow(reinterpret_cast<void*>(static_cast<uintptr_t>(mParent))), nullptr);
  mLoop.RunFor(100);
  XDestroyWindow(mDisplay, mParent);
  XFlush(mDisplay);
  mDelegate.GetUI()->SetAllControlsDirty();
  mDelegate.GetUI()->OnTimer(); // presents into the dead window before hearing of it
  mDelegate.GetUI()->Resize(718, 271, 1.5f);
  mLoop.RunFor(100);
  EXPECT_EQ(mDelegate.GetUI()->GetWindow(), nullptr);
  mDelegate.CloseWindow();
  EXPECT_EQ(mLoop.NWatches(), 0u);
}

TEST_F(X11EditorTest, BadParentWindowFailsTheOpening)
{
  EXPECT_EQ(mDelegate.OpenWindow(reinterpret_cast<void*>(static_cast<uintptr_t>(0x7fffff0))), nullptr);
  EXPECT_EQ(mDelegate.GetUI(), nullptr);
  EXPECT_EQ(mLoop.NTimers(), 0u);
  EXPECT_EQ(mLoop.NWatches(), 0u);
}

} // namespace
} // namespace igtest
