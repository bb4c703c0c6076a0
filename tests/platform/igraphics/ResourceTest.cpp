// Resource lookup: bundle folder checked against its manifest, the Music folder, the name as a
// path, the scaled variants of a bitmap, and the screen scale that picks them on X.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "TestSupport.h"
#include "platform/igraphics/LocateResource.h"
#include "platform/igraphics/ScreenScale.h"

namespace igtest {
namespace {

// Makes the parent folders first, because an ofstream does not create them and would fail without
// a word. The single byte is enough for lookups that only ask whether a file exists; it is neither
// a PNG nor a font.
void Touch(const std::filesystem::path& p)
{
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p) << "x";
}

// Sets an environment variable for the test's lifetime.
class ScopedEnv
{
public:
  ScopedEnv(const char* name, const std::string& value) : mName(name)
  {
    // The old value is copied into a string at once, since setenv may invalidate the pointer
    // getenv returned. mHadOld keeps a variable that was unset apart from one that was set to an
    // empty text.
    if (const char* old = std::getenv(name))
      mOld = old, mHadOld = true;
    setenv(name, value.c_str(), 1);
  }
  // Restores the state found at construction. Two objects on one name must therefore end in
  // reverse order of creation, which nested scopes give.
  ~ScopedEnv()
  {
    if (mHadOld)
      setenv(mName, mOld.c_str(), 1);
    else
      unsetenv(mName);
  }

private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
  const char* mName;
  std::string mOld;
  bool mHadOld = false;
};

// A plug-in bundle on disk: the module sits in a platform folder beside Resources, and the
// manifest lies one level above the module. The music path is only computed here; its folders
// appear when a test touches a file below it.
struct Bundle
{
  TempDir dir;
  std::filesystem::path module, resources, music;
  explicit Bundle(const char* manifestID)
  {
    const auto contents = dir.Path() / "Test.aaxplugin" / "Contents";
    module = contents / "x86_64-linux" / "Test.so";
    resources = contents / "Resources";
    music = dir.Path() / "Music";
    Touch(module);
    std::filesystem::create_directories(resources);
    // The temporary stream closes at the end of this statement, so the manifest is complete on
    // disk before any lookup reads it.
    std::ofstream(contents / "Manifest.txt") << "Name=Test\nBundleIdentifier=" << manifestID << "\n";
  }
};

TEST(LocateResourceTest, BundleIsFoundByItsManifest)
{
  Bundle b("com.example.test");
  EXPECT_EQ(iplug::FindBundleResourceFolder(b.module.string(), "com.example.test"), b.resources.string());
  // Another identifier, an empty one, a module outside a bundle and an empty module path each give
  // an empty string.
  EXPECT_EQ(iplug::FindBundleResourceFolder(b.module.string(), "com.example.other"), "");
  EXPECT_EQ(iplug::FindBundleResourceFolder(b.module.string(), ""), "");
  EXPECT_EQ(iplug::FindBundleResourceFolder("/nowhere/Test.so", "com.example.test"), "");
  EXPECT_EQ(iplug::FindBundleResourceFolder("", "com.example.test"), "");
}

TEST(LocateResourceTest, PlacesAreTriedInOrder)
{
  Bundle b("com.example.test");
  const std::string inBundle = (b.resources / "BG.png").string();
  const std::string inMusic = (b.music / "Varnel" / "Resources" / "BG.png").string();
  const std::string asPath = (b.dir.Path() / "BG.png").string();
  // All three candidates exist at the start. Removing the current winner then shows which place
  // comes next.
  Touch(inBundle);
  Touch(inMusic);
  Touch(asPath);
  std::string found;
  const std::string res = b.resources.string(), music = b.music.string();

  ASSERT_TRUE(iplug::LocateResourceIn("BG.png", "png", found, res, music, "Varnel"));
  EXPECT_EQ(found, inBundle);
  ASSERT_TRUE(iplug::LocateResourceIn("BG.png", "PNG", found, res, music, "Varnel")); // extension case ignored
  EXPECT_EQ(found, inBundle);
  std::filesystem::remove(inBundle);
  ASSERT_TRUE(iplug::LocateResourceIn("BG.png", "png", found, res, music, "Varnel"));
  EXPECT_EQ(found, inMusic);
  // The Music folder takes the name's last component only.
  ASSERT_TRUE(iplug::LocateResourceIn((b.dir.Path() / "BG.png").c_str(), "png", found, "", music, "Varnel"));
  EXPECT_EQ(found, inMusic);
  // Now neither the bundle nor the Music folder holds the file, so the full path given as the name
  // is the one place left.
  std::filesystem::remove(inMusic);
  ASSERT_TRUE(iplug::LocateResourceIn(asPath.c_str(), "png", found, res, music, "Varnel"));
  EXPECT_EQ(found, asPath);

  // The first two places need the name's extension to be the type.
  Touch(b.resources / "BG.ttf");
  // BG.ttf does exist in the bundle, but the name asked for ends in png, so the type must not swap
  // the extension.
  EXPECT_FALSE(iplug::LocateResourceIn("BG.png", "ttf", found, res, music, "Varnel"));
  // A marker value: a failed lookup has to leave the caller's path as it was.
  found = "unchanged";
  EXPECT_FALSE(iplug::LocateResourceIn("", "png", found, res, music, "Varnel"));
  EXPECT_FALSE(iplug::LocateResourceIn(nullptr, "png", found, res, music, "Varnel"));
  EXPECT_EQ(found, "unchanged");
  // A folder of that name is no resource.
  EXPECT_FALSE(iplug::LocateResourceIn(b.dir.Path().c_str(), "", found, "", "", ""));
}

TEST(LocateResourceTest, MusicFolderComesFromTheEnvironment)
{
  TempDir dir;
  {
    // The inner block restores the variable before noMusic saves it again below.
    ScopedEnv music("XDG_MUSIC_DIR", dir.File("Tunes"));
    EXPECT_EQ(iplug::GetUserMusicFolder(), dir.File("Tunes"));
  }
  // An empty variable counts as not set, so the search goes on to the configuration file and then
  // to the home folder.
  ScopedEnv noMusic("XDG_MUSIC_DIR", "");
  ScopedEnv home("HOME", dir.Path().string());
  // Points at a folder that does not exist yet, which keeps the user-dirs.dirs of the machine
  // running the test out of the result. With no file to read, the answer is Music under HOME.
  ScopedEnv config("XDG_CONFIG_HOME", dir.File("config"));
  EXPECT_EQ(iplug::GetUserMusicFolder(), dir.File("Music"));
  std::filesystem::create_directories(dir.File("config"));
  // Once the file exists its entry beats the default, and $HOME inside it becomes the temporary
  // folder.
  std::ofstream(dir.File("config/user-dirs.dirs")) << "# comment\nXDG_MUSIC_DIR=\"$HOME/Sound\"\n";
  EXPECT_EQ(iplug::GetUserMusicFolder(), dir.File("Sound"));
}

// Opens the test editor with the Music folder redirected to a temporary one. Variant() builds the
// path that the shared sub-path IGraphicsTest leads to there, so a file written to it is found by
// its bare name.
class ImageSearchTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    music = std::make_unique<ScopedEnv>("XDG_MUSIC_DIR", dir.Path().string());
    InstallTestEditor(delegate, resources);
    delegate.OpenWindow(nullptr);
    g = delegate.GetUI();
    ASSERT_NE(g, nullptr);
  }
  void TearDown() override { delegate.CloseWindow(); }
  std::string Variant(const char* name) { return (dir.Path() / "IGraphicsTest" / "Resources" / name).string(); }

  // The order of these members matters on destruction: the delegate goes before the resources its
  // layout callback refers to, and the variable is restored before the folder is removed.
  TempDir dir;
  std::unique_ptr<ScopedEnv> music;
  TestResources resources;
  TestDelegate delegate;
  IGraphics* g = nullptr;
};

TEST_F(ImageSearchTest, ScaleOrderFollowsTheTarget)
{
  struct Case
  {
    int target;
    std::vector<int> present;
    int expected;
  };
  // The target scale is tried first, then the others from 3 downwards: target 1 with only 2 and 3
  // present gives 3, not the nearer 2. An expected scale of 0 stands for nothing found.
  const Case cases[] = {
    {1, {1, 2, 3}, 1}, {1, {2, 3}, 3}, {1, {2}, 2}, {2, {1, 2, 3}, 2}, {2, {1, 3}, 3},
    {2, {1}, 1},       {3, {1, 2}, 2}, {3, {1}, 1}, {1, {}, 0},
  };
  for (const Case& c : cases)
  {
    // Clears the variants of the previous case, which would otherwise be found in this one.
    std::filesystem::remove_all(dir.Path() / "IGraphicsTest");
    for (int s : c.present)
      Touch(Variant(s == 1 ? "KNOB.png" : ("KNOB@" + std::to_string(s) + "x.png").c_str()));
    std::string path;
    int scale = 0;
    const bool found = g->SearchImageResource("KNOB.png", "png", path, c.target, scale);
    EXPECT_EQ(found, c.expected != 0) << c.target;
    if (found)
    {
      EXPECT_EQ(scale, c.expected) << c.target;
    }
  }
}

TEST_F(ImageSearchTest, DoubleVariantIsPreferredOnADoubleScreen)
{
  // Both strips measure the same in logical units: 80 pixels over a draw scale of 2 is 40.
  WriteFilmstrip(Variant("KNOB.png"), 40, 40, 2);
  WriteFilmstrip(Variant("KNOB@2x.png"), 80, 80, 2);
  g->SetScreenScale(2.f);
  IBitmap b = g->LoadBitmap("KNOB.png", 2, false, 0);
  ASSERT_EQ(b.N(), 2);
  EXPECT_EQ(b.GetDrawScale(), 2);
  // Measured in 1x units.
  EXPECT_EQ(b.W(), 40);
  EXPECT_EQ(b.FH(), 40);
  // The same name is asked for again after the scale changes, so a bitmap already loaded at scale
  // 2 must not be handed out for it.
  g->SetScreenScale(1.f);
  EXPECT_EQ(g->LoadBitmap("KNOB.png", 2, false, 0).GetDrawScale(), 1);
}

TEST(ScreenScaleTest, XftDpiOverNinetySixToTheNearestWholeScale)
{
  struct Case
  {
    const char* resources;
    float scale;
  };
  // The ratio to 96 is rounded and held within 1 to 3: 384 / 96 = 4 becomes 3, and 72 / 96 = 0.75
  // becomes 1. A number followed by other text is rejected whole rather than read up to the bad
  // character.
  const Case cases[] = {
    {"Xft.dpi:\t96\n", 1.f},
    {"Xft.dpi:\t192\n", 2.f},
    {"Xft.dpi: 288", 3.f},
    {"Xft.dpi: 143.9\n", 1.f},  // 1.499
    {"Xft.dpi: 144\n", 2.f},    // 1.5 rounds up
    {"Xft.dpi: 120\n", 1.f},    // 1.25
    {"Xft.dpi: 168\n", 2.f},    // 1.75
    {"Xft.dpi: 384\n", 3.f},    // no variants above 3
    {"Xft.dpi: 1e308\n", 3.f},
    {"Xft.dpi: 72\n", 1.f},     // sparse screens keep the plain files
    {"Xft.dpi:   192   \n", 2.f},
    {"Xcursor.size: 24\nXft.antialias: 1\nXft.dpi: 192\nXft.hinting: 1\n", 2.f},
    {"Xft*dpi: 192\n", 2.f},    // a loose binding matches as well
    {"*dpi: 192\n", 2.f},
    {"Xft.dpi: 192\nXft.dpi: 96\n", 1.f}, // the last entry wins
    // Absent or unreadable: 1.
    {nullptr, 1.f},
    {"", 1.f},
    {"Xcursor.size: 24\n", 1.f},
    {"Xft.dpi:\n", 1.f},
    {"Xft.dpi: 0\n", 1.f},
    {"Xft.dpi: -192\n", 1.f},
    {"Xft.dpi: 192dpi\n", 1.f},
    {"Xft.dpi: 192,5\n", 1.f},
    {"Xft.dpi: high\n", 1.f},
    {"Xft.dpi: nan\n", 1.f},
    {"Xft.dpi: inf\n", 1.f},
    {"Xft.dpi 192\n", 1.f},     // no colon: no resource
    {"Xft.dpiX: 192\n", 1.f},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScreenScaleFromResources(c.resources), c.scale) << (c.resources ? c.resources : "null");
}

TEST_F(ImageSearchTest, FontIsFoundInTheMusicFolder)
{
  // Fails while the folder holds no such file. The same font name must still load later, so a
  // failure may not stick.
  EXPECT_FALSE(g->LoadFont("Music-Roboto", "Roboto-Regular.ttf"));
  const char* roboto = kSystemRoboto;
  if (!std::filesystem::exists(roboto))
    GTEST_SKIP() << "fonts-roboto-unhinted is not installed";
  // The file name x is a dummy that only yields the folder; copy_file does not create parents.
  std::filesystem::create_directories(std::filesystem::path(Variant("x")).parent_path());
  std::filesystem::copy_file(roboto, Variant("Roboto-Regular.ttf"));
  EXPECT_TRUE(g->LoadFont("Music-Roboto", "Roboto-Regular.ttf"));
  EXPECT_TRUE(g->HasFont("Music-Roboto"));
  // A file that is no font fails.
  Touch(Variant("Broken.ttf"));
  EXPECT_FALSE(g->LoadFont("Broken", "Broken.ttf"));
}

} // namespace
} // namespace igtest
