// `varnel-host snapshot` draws the editor through the bundle: the picture has the editor's
// size at the asked scale, and every control's rectangle holds the filmstrip frame its
// parameter calls for.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/ControlTable.h"
#include "tests/support/HostProgram.h"
#include "tests/editor/PngImage.h"

namespace fs = std::filesystem;
using varnel::editor::kControlTable;

namespace {

// The settings, and the frame each row of the control table must then show.
const std::vector<std::string> kSettings = {"--set", "Threshold=-1", "--set", "Compression=100", "--set", "HPF=140",
                                            "--set", "Mix=0", "--set", "Bypass=0", "--set", "Oversampling=1",
                                            "--ext-sidechain"};
// VM, five knobs, BYPASS, EXT, OVER, NEEDLE. HPF 140 Hz lies a quarter along 20..500.
const int kExpectedFrames[] = {0, 0, 90, 45, 23, 0, 0, 1, 1, 0};
constexpr size_t kNeedleRow = 9, kMeterFaceRow = 0;

int RunSnapshot(const std::string& out, const std::vector<std::string>& extra)
{
  std::vector<std::string> args = {"snapshot", out};
  args.insert(args.end(), extra.begin(), extra.end());
  std::string command;
  for (const auto& word : HostProgram(args))
    command += "'" + word + "' ";
  command += "2>/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SnapshotTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    mDir = fs::temp_directory_path() / ("varnel-snapshot-" + std::to_string(::getpid()));
    fs::create_directories(mDir);
  }
  void TearDown() override { fs::remove_all(mDir); }
  std::string Out(const char* name) const { return (mDir / name).string(); }
  fs::path mDir;
};

// How a control's rectangle in the picture compares with a frame of its filmstrip, over the
// frame's opaque pixels (the rest shows what lies beneath). At scale s the picture holds the
// 1x frame drawn s times larger, so it is sampled at the centre of each enlarged pixel and
// only where the frame is opaque around that pixel as well (so not on the thin needle).
struct Comparison
{
  int compared = 0;
  double meanDifference = 0.0;
};

Comparison Compare(const PngImage& picture, const PngImage& strip, int frames, int frame, float x0, float y0,
                   int scale, const PngImage* needle = nullptr, float nx0 = 0, float ny0 = 0)
{
  const int w = strip.Width(), h = strip.Height() / frames;
  Comparison c;
  double total = 0.0;
  auto opaque = [&](int x, int y) { return PngImage::Alpha(strip.At(x, frame * h + y)) == 255; };
  for (int y = 1; y + 1 < h; ++y)
    for (int x = 1; x + 1 < w; ++x)
    {
      bool solid = opaque(x, y);
      for (int dy = -1; dy <= 1 && solid && scale > 1; ++dy)
        for (int dx = -1; dx <= 1 && solid; ++dx)
          solid = opaque(x + dx, y + dy);
      if (!solid)
        continue;
      // Pixels of the meter face under a visible part of the needle show the needle instead.
      if (needle)
      {
        const int nx = static_cast<int>(x0 + x - nx0), ny = static_cast<int>(y0 + y - ny0);
        const int nh = needle->Height() / 91;
        if (nx >= -1 && ny >= -1 && nx <= needle->Width() && ny <= nh)
        {
          bool clear = true;
          for (int dy = -1; dy <= 1 && clear; ++dy)
            for (int dx = -1; dx <= 1 && clear; ++dx)
            {
              const int sx = nx + dx, sy = ny + dy;
              if (sx >= 0 && sy >= 0 && sx < needle->Width() && sy < nh)
                clear = PngImage::Alpha(needle->At(sx, sy)) == 0; // needle frame 0
            }
          if (!clear)
            continue;
        }
      }
      const uint32_t expected = strip.At(x, frame * h + y);
      const int px = static_cast<int>((x0 + x) * scale + scale / 2), py = static_cast<int>((y0 + y) * scale + scale / 2);
      const uint32_t actual = picture.At(px, py);
      for (int shift : {0, 8, 16})
        total += std::abs(PngImage::Channel(expected, shift) - PngImage::Channel(actual, shift));
      ++c.compared;
    }
  c.meanDifference = c.compared ? total / (3.0 * c.compared) : 0.0;
  return c;
}

void ExpectControlsShowTheirFrames(const std::string& path, int scale)
{
  const PngImage picture(path);
  ASSERT_TRUE(picture.Ok());
  ASSERT_EQ(picture.Width(), 718 * scale);
  ASSERT_EQ(picture.Height(), 271 * scale);
  const PngImage needle(std::string(VARNEL_RESOURCES) + "/NEEDLE.png");
  ASSERT_TRUE(needle.Ok());

  for (size_t i = 0; i < kControlTable.size(); ++i)
  {
    const auto& row = kControlTable[i];
    SCOPED_TRACE(std::string(row.file) + " at scale " + std::to_string(scale));
    const PngImage strip(std::string(VARNEL_RESOURCES) + "/" + row.file);
    ASSERT_TRUE(strip.Ok());
    const PngImage* over = i == kMeterFaceRow ? &needle : nullptr;
    const auto& needleRow = kControlTable[kNeedleRow];
    const int expected = kExpectedFrames[i];
    const Comparison right = Compare(picture, strip, row.frames, expected, row.x, row.y, scale, over, needleRow.x, needleRow.y);
    if (scale == 1)
    {
      ASSERT_GT(right.compared, 0);
      EXPECT_EQ(right.meanDifference, 0.0); // drawn unscaled: the very pixels
    }
    else if (right.compared == 0)
    {
      continue;
    }
    else
    {
      EXPECT_LT(right.meanDifference, 10.0); // the enlargement blends neighbours a little
    }

    // The frame the other state, or the other end of the travel, would show must not fit.
    const int other = row.frames == 2 ? 1 - expected : (expected + row.frames / 2) % row.frames;
    const Comparison wrong = Compare(picture, strip, row.frames, other, row.x, row.y, scale, over, needleRow.x, needleRow.y);
    if (wrong.compared > 0)
    {
      EXPECT_GT(wrong.meanDifference, 2.0 * right.meanDifference + 1.0);
    }
  }
}

} // namespace

TEST_F(SnapshotTest, EachControlShowsTheFrameOfItsSettingAtScaleOneAndTwo)
{
  std::vector<std::string> args = kSettings;
  ASSERT_EQ(RunSnapshot(Out("one.png"), args), 0);
  ExpectControlsShowTheirFrames(Out("one.png"), 1);

  args.insert(args.end(), {"--scale", "2"});
  ASSERT_EQ(RunSnapshot(Out("two.png"), args), 0);
  ExpectControlsShowTheirFrames(Out("two.png"), 2);
}

TEST_F(SnapshotTest, BadRequestsFailWithoutWritingAPicture)
{
  struct Case
  {
    std::vector<std::string> args;
    int exitCode;
  };
  const Case cases[] = {
    {{"--scale", "3"}, 2},
    {{"--scale", "x"}, 2},
    {{"--set", "Loudness=3"}, 1},
    {{"--set", "Mix=500"}, 1},
    {{"--state-in", "/nonexistent/state"}, 1},
    {{"--bogus"}, 2},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
    EXPECT_EQ(RunSnapshot(Out("bad.png"), c.args), c.exitCode);
    EXPECT_FALSE(fs::exists(Out("bad.png")));
  }
  // Nothing but the pictures that were asked for is left behind, not even a temporary file.
  EXPECT_TRUE(fs::is_empty(mDir));
}
