#include "host/instance/Bundle.h"
#include "host/commands/Commands.h"
#include "host/instance/DescriptionFormat.h"
#include "host/commands/ArgList.h"
#include "host/HostError.h"
#include "host/instance/RunLoop.h"

#include <optional>

namespace varnel::host {

int RunDescribeCommand(const std::vector<std::string>& args, CommandStreams& io)
{
  ArgList list(args);
  bool json = false;
  std::optional<std::string> path;
  while (!list.Done())
  {
    const std::string word = list.Next();
    if (word == "--json")
      json = true;
    else if (ArgList::IsOption(word))
      throw UsageError("unknown option " + word);
    else if (!path)
      path = word;
    else
      throw UsageError("more than one bundle given");
  }

  RunLoop loop;
  Bundle bundle(path.value_or(Bundle::DefaultPath()), &loop);
  const DescribedBundle described { bundle.Path(), bundle.BinaryPath(), &bundle.GetDescription() };
  io.out << (json ? DescriptionJson(described) : DescriptionText(described));
  return 0;
}

} // namespace varnel::host
