#pragma once
// The options of `varnel-host render`, declared on its CLI11 subcommand.

#include "host/render/OfflineRender.h"

#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace varnel::host {

struct RenderOptions
{
  std::string input;
  std::string output;
  std::vector<ParameterSetting> settings;
  std::optional<std::string> sidechain;
  bool extSidechain = false;
  int blockSize = 512;
  std::optional<std::string> automation;
  bool masterBypass = false;
  std::optional<std::string> stateIn;
  std::optional<std::string> stateOut;
  bool raw = false;
  bool asFloat = false;
  bool quiet = false;
  std::optional<std::string> bundle;

  static constexpr int kMaxBlockSize = 65536;

  // Binds every option to its field.
  void Define(CLI::App& command);
  // What the parse alone cannot see; throws UsageError.
  void Check() const;
};

// "NAME=VALUE" of --set; throws UsageError.
ParameterSetting ParseSetting(const std::string& text);
// --set as render and snapshot take it: any number of times, applied in order.
void AddSetOption(CLI::App& command, std::vector<ParameterSetting>& settings);

} // namespace varnel::host
