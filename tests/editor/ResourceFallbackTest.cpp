// This program sits in a bundle whose resource folder lacks the background, the knob strip
// and the font. They are then taken from Music/Varnel/Resources; when they are nowhere, the
// editor still opens, draws, and works without them.

#include "tests/editor/EditorFixture.h"

#include <cstdlib>
#include <filesystem>

using namespace iplug::igraphics;
namespace fs = std::filesystem;

namespace {

const char* const kMissingFromBundle[] = {"BG.png", "KNOB.png", "Roboto-Regular.ttf"};

class ResourceFallbackTest : public EditorTest
{
protected:
  void SetUp() override
  {
    mMusic = fs::temp_directory_path() / ("varnel-music-" + std::to_string(::getpid()));
    fs::remove_all(mMusic);
    fs::create_directories(mMusic / "Varnel" / "Resources");
    ::setenv("XDG_MUSIC_DIR", mMusic.c_str(), 1);
    EditorTest::SetUp();
  }
  void TearDown() override
  {
    EditorTest::TearDown();
    ::unsetenv("XDG_MUSIC_DIR");
    fs::remove_all(mMusic);
  }

  void ProvideInMusicFolder()
  {
    for (const char* name : kMissingFromBundle)
      fs::copy_file(fs::path(VARNEL_FULL_RESOURCES) / name, mMusic / "Varnel" / "Resources" / name);
  }

  fs::path mMusic;
};

} // namespace

TEST_F(ResourceFallbackTest, MissingBundleFilesComeFromTheMusicFolder)
{
  // Otherwise the bundle would serve them and prove nothing.
  for (const char* name : kMissingFromBundle)
    ASSERT_FALSE(fs::exists(fs::path(VARNEL_TEST_RESOURCES) / name)) << name;
  ProvideInMusicFolder();
  IGraphics* ui = Open();
  ASSERT_NE(ui, nullptr);
  ASSERT_EQ(ui->NControls(), 11);
  EXPECT_EQ(ui->GetBackgroundControl()->GetRECT(), IRECT(0, 0, 718, 271));
  const PngSize knob = ReadPngSize(std::string(VARNEL_FULL_RESOURCES) + "/KNOB.png");
  for (size_t i = 1; i <= 5; ++i)
    EXPECT_EQ(Row(i)->GetRECT().W(), knob.width) << i;
  EXPECT_TRUE(ui->HasFont("Roboto-Regular"));
}

TEST_F(ResourceFallbackTest, EditorWorksWithoutFilesFoundAnywhere)
{
  IGraphics* ui = Open();
  ASSERT_NE(ui, nullptr);
  ASSERT_EQ(ui->NControls(), 11);
  EXPECT_FALSE(ui->HasFont("Roboto-Regular"));

  // No frames: empty rectangles that draw nothing and take no input.
  EXPECT_TRUE(ui->GetBackgroundControl()->GetRECT().Empty());
  for (size_t i = 1; i <= 5; ++i)
  {
    EXPECT_TRUE(Row(i)->GetRECT().Empty()) << i;
    EXPECT_EQ(BitmapRow(i)->GetBitmap().N(), 0) << i;
  }
  ui->Draw();
  ASSERT_NE(ui->GetBackBuffer(), nullptr);

  // Controls whose files were found still work, and the bubble still tells the value.
  Click(Row(8));
  EXPECT_EQ(Param(kOversampling), 1.0);
  EXPECT_EQ(ui->GetBubbleControl()->GetText(), "Oversampling On");
  ui->Draw();

  Close();
  EXPECT_NE(Open(), nullptr);
}
