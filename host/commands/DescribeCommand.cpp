// `varnel-host describe`: what the bundle tells a host at registration, and the parameters
// of an instance, as text or JSON.

#include "host/commands/CommandRegistry.h"
#include "host/instance/Bundle.h"
#include "host/instance/DescriptionFormat.h"
#include "host/instance/PluginInstance.h"
#include "host/instance/RunLoop.h"

#include <CLI/CLI.hpp>

#include <optional>

namespace varnel::host {
namespace {

// The parameters come from an instance made for this purpose; the rest of the output comes from
// the bundle itself.
class DescribeCommand : public HostCommand
{
public:
  void Define(CLI::App& command) override
  {
    command.add_option("BUNDLE", mBundle, "the bundle folder (default: the build's Varnel.aaxplugin)");
    command.add_flag("--json", mJson, "print JSON instead of text");
  }

  int Run(CommandStreams& io) override
  {
    // Declared before the bundle, which is given its address, so that it is destroyed after it.
    RunLoop loop;
    Bundle bundle(mBundle.empty() ? Bundle::DefaultPath() : mBundle, &loop);
    // The list is copied out of the inner scope, so the instance is already gone when the text is
    // made.
    std::vector<HostParameter> parameters;
    {
      PluginInstance instance(bundle, PluginInstance::kSessionChannels, PluginInstance::kSessionSampleRate);
      parameters = instance.Parameters().Parameters();
    }
    // Holds pointers to the bundle's description and to the local list, so both must live until
    // the formatting is done.
    const DescribedBundle described { bundle.Path(), bundle.BinaryPath(), &bundle.GetDescription(), &parameters };
    io.out << (mJson ? DescriptionJson(described) : DescriptionText(described));
    return 0;
  }

private:
  std::string mBundle;
  bool mJson = false;
};

} // namespace

const CommandDescriptor kDescribeCommand { "describe",
                                           "Shows the bundle's description and its parameters (name, range, "
                                           "default, unit, steps)",
                                           &MakeCommand<DescribeCommand> };

} // namespace varnel::host
