#include "host/commands/RenderOptions.h"

#include "host/commands/ArgList.h"
#include "host/HostError.h"

namespace varnel::host {

ParameterSetting ParseSetting(const std::string& text)
{
  const auto eq = text.find('=');
  if (eq == std::string::npos || eq == 0)
    throw UsageError("--set needs NAME=VALUE, not \"" + text + "\"");
  ParameterSetting setting;
  setting.name = text.substr(0, eq);
  setting.context = "--set " + text;
  const std::string value = text.substr(eq + 1);
  if (!ParseNumber(value, setting.value))
    throw UsageError("--set " + text + ": \"" + value + "\" is not a number");
  return setting;
}

RenderOptions RenderOptions::Parse(const std::vector<std::string>& args)
{
  RenderOptions o;
  std::vector<std::string> positional;
  ArgList list(args);
  while (!list.Done())
  {
    const std::string word = list.Next();
    if (word == "--set")
      o.settings.push_back(ParseSetting(list.ValueOf(word)));
    else if (word == "--sidechain")
      list.ValueOnce(o.sidechain, word);
    else if (word == "--ext-sidechain")
      o.extSidechain = true;
    else if (word == "--block")
      o.blockSize = ParseInt(list.ValueOf(word), 1, kMaxBlockSize, "--block");
    else if (word == "--automation")
      list.ValueOnce(o.automation, word);
    else if (word == "--master-bypass")
      o.masterBypass = true;
    else if (word == "--state-in")
      list.ValueOnce(o.stateIn, word);
    else if (word == "--state-out")
      list.ValueOnce(o.stateOut, word);
    else if (word == "--raw")
      o.raw = true;
    else if (word == "--float")
      o.asFloat = true;
    else if (word == "--quiet")
      o.quiet = true;
    else if (word == "--bundle")
      list.ValueOnce(o.bundle, word);
    else
      list.TakePositional(word, positional);
  }
  if (positional.size() < 2)
    throw UsageError(positional.empty() ? "missing IN and OUT" : "missing OUT");
  if (positional.size() > 2)
    throw UsageError("unexpected argument \"" + positional[2] + "\"");
  o.input = positional[0];
  o.output = positional[1];
  if (o.stateOut && *o.stateOut == o.output)
    throw UsageError("--state-out and OUT name the same file");
  return o;
}

} // namespace varnel::host
