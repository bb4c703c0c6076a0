/*
 * Turns a resource file name into the path of an existing regular file. LocateResource gathers the
 * two folders to search, the bundle's from the module's path and manifest, and the user's music
 * folder from the environment, user-dirs.dirs or the home folder. LocateResourceIn then tries them
 * in that order before the bare name. Helpers report an unknown folder as an empty string, which
 * makes the search skip that place. Nothing is cached, so the environment and files are consulted
 * again on later calls.
 */
#include "platform/igraphics/LocateResource.h"

#include <dlfcn.h>
#include <pwd.h>
#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace iplug {
namespace {

bool IsFile(const std::string& path)
{
  // The error_code overload reports a failed lookup as false instead of throwing.
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string ParentOf(const std::string& path)
{
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string HomeFolder()
{
  if (const char* home = std::getenv("HOME"); home && *home)
    return home;
  // An unset or empty HOME falls back to the user database entry.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
    return pw->pw_dir;
  return {};
}

std::string Trim(const std::string& s)
{
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos)
    return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// The XDG_MUSIC_DIR line of user-dirs.dirs: XDG_MUSIC_DIR="$HOME/Music".
std::string MusicFolderFromUserDirs(const std::string& home)
{
  std::string config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    config = xdg;
  else if (!home.empty())
    config = home + "/.config";
  else
    return {};
  std::ifstream in(config + "/user-dirs.dirs");
  std::string line;
  while (std::getline(in, line))
  {
    line = Trim(line);
    const std::string key = "XDG_MUSIC_DIR=";
    if (line.compare(0, key.size(), key) != 0)
      continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    // With a home of /home/u, $HOME/Music becomes /home/u/Music; a value that is still not
    // absolute is passed over and the search goes on.
    if (value.compare(0, 5, "$HOME") == 0)
      value = home + value.substr(5);
    if (!value.empty() && value.front() == '/')
      return value;
  }
  return {};
}

} // namespace

void SplitFileName(const std::string& name, std::string& stem, std::string& dotExtension)
{
  const auto dot = name.find_last_of('.');
  const auto slash = name.find_last_of('/');
  // A dot before the last slash belongs to a folder: v1.2/BG has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
  {
    stem = name;
    dotExtension.clear();
    return;
  }
  stem = name.substr(0, dot);
  dotExtension = name.substr(dot);
}

std::string GetModulePath(const void* address)
{
  Dl_info info{};
  if (!address || dladdr(address, &info) == 0 || !info.dli_fname || !*info.dli_fname)
    return {};
  std::error_code ec;
  // Resolving symbolic links gives the real place of the module, which matters because the bundle
  // folder is derived from its parents; the loader's name serves when that fails.
  auto path = std::filesystem::canonical(info.dli_fname, ec);
  return ec ? std::string(info.dli_fname) : path.string();
}

std::string FindBundleResourceFolder(const std::string& modulePath, const char* bundleID)
{
  if (!bundleID || !*bundleID)
    return {};
  const std::string contents = ParentOf(ParentOf(modulePath));
  if (contents.empty())
    return {};
  std::ifstream manifest(contents + "/Manifest.txt");
  std::string line;
  const std::string key = "BundleIdentifier=";
  while (std::getline(manifest, line))
  {
    // The first identifier line decides: a different ID ends the search with an empty result,
    // whatever follows.
    if (line.compare(0, key.size(), key) == 0)
      return Trim(line.substr(key.size())) == bundleID ? contents + "/Resources" : std::string();
  }
  return {};
}

std::string GetUserMusicFolder()
{
  if (const char* music = std::getenv("XDG_MUSIC_DIR"); music && *music)
    return music;
  const std::string home = HomeFolder();
  if (std::string fromConfig = MusicFolderFromUserDirs(home); !fromConfig.empty())
    return fromConfig;
  return home.empty() ? std::string() : home + "/Music";
}

bool LocateResourceIn(const char* fileName, const char* type, std::string& result,
                      const std::string& bundleResourceFolder, const std::string& musicFolder,
                      const char* sharedResourcesSubPath)
{
  if (!fileName || !*fileName)
    return false;
  const std::string name = fileName;
  const std::string wantedType = type ? type : "";
  std::string stem, dotExt;
  SplitFileName(name, stem, dotExt);
  const std::string ext = dotExt.empty() ? std::string() : dotExt.substr(1);

  // Both folders are tried only for a name whose extension matches type regardless of case; BG.png
  // with a null type goes straight to the plain path check.
  if (!ext.empty() && strcasecmp(ext.c_str(), wantedType.c_str()) == 0)
  {
    if (!bundleResourceFolder.empty())
    {
      // The name's own spelling of the extension: it equals the type but for case.
      const std::string path = bundleResourceFolder + "/" + stem + "." + ext;
      if (IsFile(path))
      {
        result = path;
        return true;
      }
    }
    if (!musicFolder.empty() && sharedResourcesSubPath && *sharedResourcesSubPath)
    {
      // The shared folder is searched flat: img/BG.png is looked up there as BG.png, while the
      // bundle lookup keeps img/.
      const auto slash = stem.find_last_of('/');
      const std::string base = slash == std::string::npos ? stem : stem.substr(slash + 1);
      const std::string path = musicFolder + "/" + sharedResourcesSubPath + "/Resources/" + base + "." + ext;
      if (IsFile(path))
      {
        result = path;
        return true;
      }
    }
  }

  // A relative name is resolved against the process's current directory.
  if (IsFile(name))
  {
    result = name;
    return true;
  }
  return false;
}

bool LocateResource(const char* fileName, const char* type, std::string& result, const char* bundleID,
                    const void* module, const char* sharedResourcesSubPath)
{
  if (!fileName || !*fileName)
    return false;
  // Any address in this library will do for dladdr, so the function's own is used when no module
  // is given.
  const void* address = module ? module : reinterpret_cast<const void*>(&LocateResource);
  return LocateResourceIn(fileName, type, result, FindBundleResourceFolder(GetModulePath(address), bundleID),
                          GetUserMusicFolder(), sharedResourcesSubPath);
}

} // namespace iplug
