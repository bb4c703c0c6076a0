#pragma once
// The command line that runs varnel-host: in a cross build it runs through the emulator the
// build names, as CTest runs the tests themselves.

#include <string>
#include <vector>

inline std::vector<std::string> HostProgram(const std::vector<std::string>& args)
{
  std::vector<std::string> words;
  const std::string launcher = VARNEL_HOST_LAUNCHER; // words separated by '|', empty natively
  size_t start = 0;
  while (start < launcher.size())
  {
    const size_t bar = launcher.find('|', start);
    const size_t end = bar == std::string::npos ? launcher.size() : bar;
    if (end > start)
      words.push_back(launcher.substr(start, end - start));
    start = end + 1;
  }
  words.push_back(VARNEL_HOST_EXE);
  words.insert(words.end(), args.begin(), args.end());
  return words;
}
