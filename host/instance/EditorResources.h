#pragma once
// The files the plug-in's editor draws with, which a bundle carries in Contents/Resources:
// every bitmap of the editor's control table at 1x and 2x, the background and the font.
// The editor opens without them, blank, so the host checks before it opens one.

#include <string>
#include <vector>

namespace varnel::host {

// File names, sorted, without repeats.
std::vector<std::string> EditorResourceFiles();
// Throws HostError naming the missing folder or the missing (or empty) files.
void CheckEditorResources(const std::string& bundlePath);

} // namespace varnel::host
