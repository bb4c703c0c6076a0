#include "host/files/AutomationFile.h"

#include "host/EscapedText.h"
#include "host/HostError.h"
#include "host/NumberText.h"
#include "host/files/BoundedRead.h"

#include <algorithm>
#include <sstream>

namespace varnel::host {
namespace {

std::string Trim(const std::string& s)
{
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos)
    return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

std::string TooLarge(int64_t size)
{
  return std::to_string(size) + " bytes; an automation file holds at most " +
         std::to_string(AutomationFile::kMaxBytes) + " bytes";
}

} // namespace

AutomationFile AutomationFile::Read(const std::string& path)
{
  return Parse(ReadBoundedFile(path, "automation file", SizeRule { 0, kMaxBytes, TooLarge }), path);
}

AutomationFile AutomationFile::Parse(const std::string& text, const std::string& source)
{
  AutomationFile file;
  file.mSource = source;
  std::istringstream lines(text);
  std::string raw;
  int lineNumber = 0;
  while (std::getline(lines, raw))
  {
    ++lineNumber;
    const std::string line = Trim(raw.substr(0, raw.find('#')));
    if (line.empty())
      continue;
    const std::string where = source + ":" + std::to_string(lineNumber) + ": ";
    const auto firstGap = line.find_first_of(" \t");
    const auto lastGap = line.find_last_of(" \t");
    if (firstGap == std::string::npos || firstGap == lastGap)
      throw HostError(where + "expected SECONDS NAME VALUE, got " + Quoted(line));

    AutomationEvent event;
    event.line = lineNumber;
    event.name = Trim(line.substr(firstGap, lastGap - firstGap));
    const std::string seconds = line.substr(0, firstGap);
    const std::string value = line.substr(lastGap + 1);
    if (!ParseNumber(seconds, event.seconds) || event.seconds < 0.0)
      throw HostError(where + "time " + Quoted(seconds) + " is not a number of seconds >= 0");
    if (!ParseNumber(value, event.value))
      throw HostError(where + "value " + Quoted(value) + " for " + Escaped(event.name) + " is not a number");
    file.mEvents.push_back(std::move(event));
  }
  std::stable_sort(file.mEvents.begin(), file.mEvents.end(),
                   [](const AutomationEvent& a, const AutomationEvent& b) { return a.seconds < b.seconds; });
  return file;
}

} // namespace varnel::host
