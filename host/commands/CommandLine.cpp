#include "host/commands/CommandLine.h"

#include "host/EscapedText.h"
#include "host/HostError.h"

#include <CLI/CLI.hpp>

namespace varnel::host {

CLI::Option* AddValueOption(CLI::App& command, const std::string& name, const std::string& help,
                            std::function<void(const std::string&)> take)
{
  // CLI11 takes the next word whatever it is; a following long option means the value was
  // left out.
  return command.add_option(name, help)
    ->expected(1)
    ->take_all()
    ->allow_extra_args(false)
    ->each([name, take = std::move(take)](const std::string& value) {
      if (value.starts_with("--"))
        throw UsageError("option " + name + " needs a value");
      take(value);
    });
}

CLI::Option* AddOnceOption(CLI::App& command, const std::string& name, std::optional<std::string>& slot,
                           const std::string& help)
{
  return AddValueOption(command, name, help, [name, &slot](const std::string& value) {
    if (slot)
      throw UsageError(name + " given twice");
    slot = value;
  });
}

void RejectLeftoverWords(const CLI::App& command)
{
  bool afterDashes = false;
  for (const std::string& word : command.remaining())
  {
    if (word == "--" && !afterDashes)
    {
      afterDashes = true;
      continue;
    }
    if (!afterDashes && word.size() > 1 && word[0] == '-')
      throw UsageError("unknown option " + word);
    throw UsageError("unexpected argument \"" + word + "\"");
  }
}

std::string UsageMessage(const CLI::ParseError& error)
{
  const std::string text = error.what();
  // "--set: 1 required TEXT missing": the option at the end of the line lacks its value.
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) && text.find(" required ") != std::string::npos)
    return "option " + text.substr(0, text.find(':')) + " needs a value";
  // "The following argument was not expected: -x": words after "--" that no positional takes.
  if (dynamic_cast<const CLI::ExtrasError*>(&error) && text.find(": ") != std::string::npos)
  {
    const std::string words = text.substr(text.find(": ") + 2);
    return "unexpected argument " + Quoted(words.substr(0, words.find(' ')));
  }
  return text;
}

} // namespace varnel::host
