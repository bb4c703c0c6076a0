// The editor in a real X11 window under Xvfb, driven with xdotool: clicks, a drag and a typed
// value must reach the parameters. Skipped when no X server can be started.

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
#include "platform/iplug/IParam.h"
#include "platform/aax/IRunLoop.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Xvfb.h"

// After the framework headers: Xlib defines macros such as Bool.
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
    if (!mXvfb.Start("1600x800x24"))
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
  void* handle = mDelegate.OpenWindow(reinterpret_cast<void*>(static_cast<uintptr_t>(mParent)));
  ASSERT_NE(handle, nullptr);
  mChild = static_cast<unsigned long>(reinterpret_cast<uintptr_t>(handle));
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
  XSync(mDisplay, False);
  mLoop.RunFor(100);
  XWindowAttributes attributes;
  ASSERT_NE(XGetWindowAttributes(mDisplay, static_cast<Window>(mChild), &attributes), 0);
  EXPECT_EQ(attributes.width, 1436);
  EXPECT_EQ(attributes.height, 542);

  mDelegate.CloseWindow();
  EXPECT_EQ(mLoop.NTimers(), 0u);
  EXPECT_EQ(mLoop.NWatches(), 0u);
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
