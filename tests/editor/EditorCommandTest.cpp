// `varnel-host editor` under Xvfb: the editor appears in a window of the restored size and
// scale, plays a file so the needle leaves its rest, answers clicks, and on the window's close
// request ends and saves its state with the editor's size.

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "editor/ControlTable.h"
#include "tests/support/HostProgram.h"
#include "tests/editor/PngImage.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Xvfb.h"

namespace fs = std::filesystem;

namespace {

constexpr float kScale = 1.5f;

// Waits up to `seconds` for the child; its exit code, or -1.
int WaitFor(pid_t pid, double seconds)
{
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (std::chrono::steady_clock::now() < until)
  {
    if (waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

std::string ReadFile(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The state a session saved with the editor at 718 x 271, scale 1.5, everything else default.
std::string StateChunk(float scale, double extSidechain)
{
  const int32_t width = 718, height = 271;
  const double values[9] = {3.0, 2.0, 0.0, 20.0, 100.0, 0.0, extSidechain, 1.0, 0.0};
  std::string bytes(84, '\0');
  std::memcpy(bytes.data(), &width, 4);
  std::memcpy(bytes.data() + 4, &height, 4);
  std::memcpy(bytes.data() + 8, &scale, 4);
  std::memcpy(bytes.data() + 12, values, sizeof values);
  return bytes;
}

class EditorCommandTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    mDir = fs::temp_directory_path() / ("varnel-editor-cmd-" + std::to_string(::getpid()));
    fs::create_directories(mDir);
    if (!mXvfb.Start("1600x900x24"))
      GTEST_SKIP() << "no X server could be started; the editor window test is skipped";
    mDisplay = XOpenDisplay(nullptr);
    ASSERT_NE(mDisplay, nullptr);
  }

  void TearDown() override
  {
    if (mHost > 0)
    {
      kill(mHost, SIGKILL);
      waitpid(mHost, nullptr, 0);
    }
    if (mDisplay)
      XCloseDisplay(mDisplay);
    fs::remove_all(mDir);
  }

  // The host's top-level window, once it has the size asked for.
  Window WaitForWindow(int width, int height)
  {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until)
    {
      Window root = 0, parent = 0, *children = nullptr;
      unsigned n = 0;
      Window found = 0;
      if (XQueryTree(mDisplay, DefaultRootWindow(mDisplay), &root, &parent, &children, &n))
      {
        for (unsigned i = 0; i < n && !found; ++i)
        {
          char* name = nullptr;
          XWindowAttributes a;
          if (XFetchName(mDisplay, children[i], &name) && name && std::strcmp(name, "Varnel") == 0 &&
              XGetWindowAttributes(mDisplay, children[i], &a) && a.width == width && a.height == height &&
              a.map_state == IsViewable)
            found = children[i];
          if (name)
            XFree(name);
        }
        if (children)
          XFree(children);
      }
      if (found)
        return found;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
  }

  // Pixels of a rectangle of the window (logical editor coordinates) differing from the picture.
  int DifferingPixels(Window w, const PngImage& picture, float x0, float y0, float x1, float y1)
  {
    const int px = static_cast<int>(x0 * kScale), py = static_cast<int>(y0 * kScale);
    const int pw = static_cast<int>(x1 * kScale) - px, ph = static_cast<int>(y1 * kScale) - py;
    XImage* image = XGetImage(mDisplay, w, px, py, static_cast<unsigned>(pw), static_cast<unsigned>(ph), AllPlanes, ZPixmap);
    if (!image)
      return -1;
    int differing = 0;
    for (int y = 0; y < ph; ++y)
      for (int x = 0; x < pw; ++x)
        if ((XGetPixel(image, x, y) & 0xffffff) != (picture.At(px + x, py + y) & 0xffffff))
          ++differing;
    XDestroyImage(image);
    return differing;
  }

  void SendCloseRequest(Window w)
  {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(mDisplay, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(mDisplay, "WM_DELETE_WINDOW", False));
    XSendEvent(mDisplay, w, False, NoEventMask, &e);
    XFlush(mDisplay);
  }

  int Run(const std::vector<std::string>& args)
  {
    const pid_t pid = testsupport::SpawnChild(args);
    return WaitFor(pid, 60);
  }

  fs::path mDir;
  testsupport::Xvfb mXvfb;
  pid_t mHost = -1;
  Display* mDisplay = nullptr;
};

} // namespace

TEST_F(EditorCommandTest, ShowsThePlayingEditorAndSavesItsSizeWhenClosed)
{
  const fs::path in = mDir / "in.state", out = mDir / "out.state", idle = mDir / "idle.png";
  std::ofstream(in, std::ios::binary) << StateChunk(kScale, 0.0);
  // The same editor offscreen, before any audio: the needle still at the far left.
  ASSERT_EQ(Run(HostProgram({"snapshot", idle.string(), "--state-in", in.string()})), 0);
  const PngImage picture(idle.string());
  ASSERT_EQ(picture.Width(), 1077);

  mHost = testsupport::SpawnChild(HostProgram({"editor", "--play", VARNEL_DEMO_CLIP, "--state-in", in.string(), "--state-out", out.string()}));
  const Window w = WaitForWindow(1077, 406);
  ASSERT_NE(w, 0u) << "no 1077 x 406 window named Varnel appeared";

  // Let the file play for a while: the meter readings carry the needle away from the left end.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const auto& needle = varnel::editor::kControlTable[9];
  const auto& knob = varnel::editor::kControlTable[1];
  EXPECT_GT(DifferingPixels(w, picture, needle.x, needle.y, needle.x + 200, needle.y + 80), 100);
  EXPECT_EQ(DifferingPixels(w, picture, knob.x, knob.y, knob.x + 80, knob.y + 80), 0);

  // A click on the side-chain switch, in window points.
  const auto& ext = varnel::editor::kControlTable[7];
  const std::string x = std::to_string(static_cast<int>((ext.x + 10) * kScale));
  const std::string y = std::to_string(static_cast<int>((ext.y + 10) * kScale));
  ASSERT_EQ(Run({"xdotool", "mousemove", "--window", std::to_string(w), x, y, "click", "1"}), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  SendCloseRequest(w);
  EXPECT_EQ(WaitFor(mHost, 20), 0);
  mHost = -1;
  EXPECT_EQ(ReadFile(out), StateChunk(kScale, 1.0));
}
