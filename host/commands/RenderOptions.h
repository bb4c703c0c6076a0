#pragma once
// The options of `varnel-host render`, parsed from its arguments.

#include "host/render/OfflineRender.h"

#include <optional>
#include <string>
#include <vector>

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

  // Throws UsageError for anything it cannot understand.
  static RenderOptions Parse(const std::vector<std::string>& args);
};

// "NAME=VALUE" of --set; throws UsageError.
ParameterSetting ParseSetting(const std::string& text);

} // namespace varnel::host
