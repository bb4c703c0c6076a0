/*
 * Declares the render command's options on its CLI11 subcommand and turns each --set argument into
 * a ParameterSetting. Define only records where values go: the parse fills the fields later,
 * through references and a captured this, so the object has to stay at its address until parsing
 * ends. Check comes after the parse, since it compares fields that the parse has filled.
 */
#include "host/commands/RenderOptions.h"

#include "host/commands/CommandLine.h"
#include "host/EscapedText.h"
#include "host/HostError.h"
#include "host/NumberText.h"

#include <CLI/CLI.hpp>

namespace varnel::host {

// Splits at the first '=': "Output Gain=-3" gives the name "Output Gain" and the value -3. Text
// without '=' or with nothing before it, such as "=5", is refused.
ParameterSetting ParseSetting(const std::string& text)
{
  const auto eq = text.find('=');
  if (eq == std::string::npos || eq == 0)
    throw UsageError("--set needs NAME=VALUE, not " + Quoted(text));
  ParameterSetting setting;
  setting.name = text.substr(0, eq);
  setting.context = "--set " + Escaped(text);
  const std::string value = text.substr(eq + 1);
  if (!ParseNumber(value, setting.value))
    throw UsageError(setting.context + ": " + Quoted(value) + " is not a number");
  return setting;
}

void AddSetOption(CLI::App& command, std::vector<ParameterSetting>& settings)
{
  AddValueOption(command, "--set", "a parameter by its name, in its own units: --set \"Output Gain=-3\"",
                 [&settings](const std::string& text) { settings.push_back(ParseSetting(text)); })
    ->type_name("NAME=VALUE");
}

void RenderOptions::Define(CLI::App& command)
{
  command.add_option("IN", input, "the audio file to process (mono or stereo)");
  command.add_option("OUT", output, "the file to write; IN's format unless --float");
  AddSetOption(command, settings);
  AddOnceOption(command, "--sidechain", sidechain, "feeds the file's first channel to the side-chain input")
    ->type_name("FILE");
  command.add_flag("--ext-sidechain", extSidechain, "switches the editor's side-chain switch on, as a restored state would");
  // One constant feeds both the help text and the range check. The default in the help is plain
  // text, so it has to follow the 512 in the struct.
  AddValueOption(command, "--block", "the host's block size, 1 to " + std::to_string(kMaxBlockSize) + " (default 512)",
                 [this](const std::string& text) { blockSize = ParseInt(text, 1, kMaxBlockSize, "--block"); })
    ->type_name("N");
  AddOnceOption(command, "--automation", automation, "lines SECONDS NAME VALUE, each applied at the first block at or after it")
    ->type_name("FILE");
  command.add_flag("--master-bypass", masterBypass, "engages the host's own bypass");
  AddOnceOption(command, "--state-in", stateIn, "restores a saved state before the settings")->type_name("FILE");
  AddOnceOption(command, "--state-out", stateOut, "writes the state after the render")->type_name("FILE");
  command.add_flag("--raw", raw, "writes the plug-in's stream as it comes, without delay compensation");
  command.add_flag("--float", asFloat, "writes 32-bit float samples");
  command.add_flag("--quiet", quiet, "no progress bar, notes or summary");
  AddOnceOption(command, "--bundle", bundle, "the bundle folder (default: the build's Varnel.aaxplugin)")
    ->type_name("BUNDLE");
}

void RenderOptions::Check() const
{
  if (input.empty() || output.empty())
    throw UsageError(input.empty() ? "missing IN and OUT" : "missing OUT");
  // Both are outputs, so they need separate files. The paths are compared as typed, letter for
  // letter.
  if (stateOut && *stateOut == output)
    throw UsageError("--state-out and OUT name the same file");
}

} // namespace varnel::host
