#pragma once
// Finds an editor resource by file name: in the plug-in bundle's resource folder, then in the
// user's Music/<shared folder>/Resources, then as a path.

#include <string>

namespace iplug {

// module: any address inside the plug-in's shared library; null means the library holding this code.
// Returns true and the full path in result when a regular file was found.
bool LocateResource(const char* fileName, const char* type, std::string& result, const char* bundleID,
                    const void* module, const char* sharedResourcesSubPath);

// The same lookup with the two folders given: either may be empty to skip it.
bool LocateResourceIn(const char* fileName, const char* type, std::string& result,
                      const std::string& bundleResourceFolder, const std::string& musicFolder,
                      const char* sharedResourcesSubPath);

// Path of the shared object (or executable) holding the address, empty when unknown.
std::string GetModulePath(const void* address);

// <bundle>/Contents/Resources for a module at <bundle>/Contents/<arch>-linux/<name>.so whose
// Contents/Manifest.txt names bundleID; empty when the module is not in such a bundle.
std::string FindBundleResourceFolder(const std::string& modulePath, const char* bundleID);

// "dir/BG.png" -> "dir/BG" and ".png"; no extension when the last component has no dot.
void SplitFileName(const std::string& name, std::string& stem, std::string& dotExtension);

// XDG_MUSIC_DIR, else the user-dirs configuration's music folder, else ~/Music.
std::string GetUserMusicFolder();

} // namespace iplug
