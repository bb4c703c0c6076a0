/*
 * Verifies that a bundle's Contents/Resources holds the font and bitmaps the editor needs. The
 * list comes from the editor's own control table, so a new row there is checked without a change
 * here.
 */
#include "host/instance/EditorResources.h"

#include "editor/ControlTable.h"
#include "host/HostError.h"

#include <algorithm>
#include <filesystem>

namespace varnel::host {
namespace fs = std::filesystem;

namespace {

// "KNOB.png" at draw scale 2 is "KNOB@2x.png".
std::string AtScale2(const std::string& file)
{
  // The name must contain a dot; without one, the second substr throws std::out_of_range.
  const size_t dot = file.rfind('.');
  return file.substr(0, dot) + "@2x" + file.substr(dot);
}

} // namespace

std::vector<std::string> EditorResourceFiles()
{
  std::vector<std::string> bitmaps { editor::kBackgroundFile };
  for (const auto& row : editor::kControlTable)
    bitmaps.push_back(row.file);
  std::vector<std::string> files { editor::kFontFile };
  for (const auto& bitmap : bitmaps)
  {
    files.push_back(bitmap);
    files.push_back(AtScale2(bitmap));
  }
  // Controls may share a bitmap, and unique drops only neighbouring duplicates, hence the sort.
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());
  return files;
}

void CheckEditorResources(const std::string& bundlePath)
{
  const fs::path folder = fs::path(bundlePath) / "Contents" / "Resources";
  std::error_code ec;
  if (!fs::is_directory(bundlePath, ec))
    return; // loading the bundle says what is wrong with it
  if (!fs::is_directory(folder, ec))
    throw HostError("bundle " + bundlePath + " has no Contents/Resources folder; the editor cannot draw");
  std::string missing;
  for (const auto& file : EditorResourceFiles())
  {
    const fs::path path = folder / file;
    // An empty file counts as lacking. When file_size fails it returns a huge value, not 0, so
    // `ec` has to be tested last.
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) == 0 || ec)
      missing += (missing.empty() ? "" : ", ") + file;
  }
  if (!missing.empty())
    throw HostError("bundle " + bundlePath + ": Contents/Resources lacks " + missing + "; the editor cannot draw");
}

} // namespace varnel::host
