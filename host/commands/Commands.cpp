/*
 * Turns the argument words into one run of a subcommand and an exit code. RunCommand gives each
 * registered command a CLI11 subcommand, deals with an empty line, the word help and unknown names
 * itself, and leaves the rest to CLI11. The command whose subcommand was parsed then runs, and its
 * output must be flushed before its code counts. Exceptions become a line on the error stream,
 * with RunHost catching what RunCommand lets through.
 */
#include "host/commands/Commands.h"

#include "host/commands/CommandLine.h"
#include "host/commands/CommandRegistry.h"
#include "host/DescriptorBuffer.h"
#include "host/EscapedText.h"
#include "host/HostError.h"

#include <CLI/CLI.hpp>

#include <cstring>
#include <exception>

namespace varnel::host {
namespace {

constexpr const char* kProgram = "varnel-host";

struct DefinedCommand
{
  std::unique_ptr<HostCommand> command;
  CLI::App* app;
};

void DescribeProgram(CLI::App& app)
{
  app.get_formatter()->label("Usage", "usage");
  app.footer("Errors are one line on stderr; the exit code is 1, or 2 for a command line that cannot be understood.\n"
             "See '" + std::string(kProgram) + " COMMAND --help' for a command's options.");
}

const CommandDescriptor* FindCommand(const std::string& name)
{
  for (const CommandDescriptor* c : HostCommands())
    if (name == c->name)
      return c;
  return nullptr;
}

// Everything written to `out` must have arrived: a full disk or a closed pipe is a failure.
bool Flushed(std::ostream& out, std::ostream& err, const std::string& who)
{
  out.flush();
  if (out.good())
    return true;
  const auto* buffer = dynamic_cast<const DescriptorBuffer*>(out.rdbuf());
  // The reason is added when the stream writes through a DescriptorBuffer that holds an error
  // number; with another buffer the message stands without one.
  const int error = buffer ? buffer->Error() : 0;
  err << who << ": cannot write to standard output" << (error ? std::string(" (") + std::strerror(error) + ")" : "")
      << "\n";
  return false;
}

int RunCommand(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err)
{
  CLI::App app("Loads the Varnel bundle the way a workstation does: describes it, renders files through it, "
               "shows saved states, and opens or draws its editor.",
               kProgram);
  DescribeProgram(app);
  app.require_subcommand(1);

  std::vector<DefinedCommand> commands;
  for (const CommandDescriptor* c : HostCommands())
  {
    DefinedCommand defined { c->make(), app.add_subcommand(c->name, c->summary) };
    // Unknown words pass the parse this way and are refused later by RejectLeftoverWords, in the
    // host's wording.
    defined.app->allow_extras();
    defined.command->Define(*defined.app);
    // Moving the unique_ptr leaves the command object where it is, so the fields bound by Define
    // keep their addresses.
    commands.push_back(std::move(defined));
  }

  // Looked up ahead of the parse so that error lines can name the command.
  const CommandDescriptor* chosen = argv.empty() ? nullptr : FindCommand(argv[0]);
  const std::string who = chosen ? std::string(kProgram) + " " + chosen->name : kProgram;
  if (argv.empty())
  {
    err << app.help();
    return kExitUsage;
  }
  if (argv[0] == "help")
  {
    out << app.help();
    return Flushed(out, err, who) ? 0 : kExitFailure;
  }
  if (!chosen && argv[0] != "--help" && argv[0] != "-h")
  {
    // A lone dash is reported as a command, not as an option.
    const bool option = argv[0].size() > 1 && argv[0][0] == '-';
    err << kProgram << ": unknown " << (option ? "option " + Escaped(argv[0]) : "command " + Quoted(argv[0])) << " (see "
        << kProgram << " --help)\n";
    return kExitUsage;
  }

  // CLI11 reads the words from the back.
  std::vector<std::string> reversed(argv.rbegin(), argv.rend());
  const std::string seeHelp = " (see " + who + " --help)";
  try
  {
    app.parse(reversed);
    for (auto& c : commands)
    {
      if (!c.app->parsed())
        continue;
      RejectLeftoverWords(*c.app);
      CommandStreams io { out, err };
      const int code = c.command->Run(io);
      // A failed flush overrides the command's own code, even 0.
      return Flushed(out, err, who) ? code : kExitFailure;
    }
    return kExitUsage; // require_subcommand makes this unreachable
  }
  catch (const CLI::CallForHelp&)
  {
    // The help of the command that was asked, or the program's.
    out << app.help();
    return Flushed(out, err, who) ? 0 : kExitFailure;
  }
  catch (const CLI::ParseError& e)
  {
    err << who << ": " << UsageMessage(e) << seeHelp << "\n";
    return kExitUsage;
  }
  catch (const UsageError& e)
  {
    // Unlike a HostError, this gets the usage code and the hint to --help.
    err << who << ": " << e.what() << seeHelp << "\n";
    return kExitUsage;
  }
  catch (const HostError& e)
  {
    err << who << ": " << e.what() << "\n";
    return kExitFailure;
  }
  catch (const std::bad_alloc&)
  {
    err << who << ": out of memory\n";
    return kExitFailure;
  }
  catch (const std::exception& e)
  {
    err << who << ": " << e.what() << "\n";
    return kExitFailure;
  }
}

} // namespace

int RunHost(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err)
{
  // RunCommand sets up the CLI11 commands before its own try block, so this catches what that may
  // throw, and exceptions not derived from std::exception.
  try
  {
    return RunCommand(argv, out, err);
  }
  catch (...)
  {
    err << kProgram << ": internal error\n";
    return kExitFailure;
  }
}

} // namespace varnel::host
