// `varnel-host render`: a file through the plug-in into another, offline.

#include "host/commands/CommandRegistry.h"
#include "host/commands/RenderOptions.h"
#include "host/files/AtomicFile.h"
#include "host/files/AudioFileReader.h"
#include "host/files/AudioFileWriter.h"
#include "host/files/FileIdentity.h"
#include "host/files/StateChunkFile.h"
#include "host/files/TempFileRegistry.h"
#include "host/HostError.h"
#include "host/instance/Bundle.h"
#include "host/render/OfflineRender.h"

#include <cstdio>
#include <memory>

namespace varnel::host {
namespace {

// The cast keeps the division from dropping the fraction: frame 24000 at 48000 Hz gives 0.500 s.
std::string Seconds(int64_t frame, int rate)
{
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", static_cast<double>(frame) / rate);
  return text;
}

// No file the render writes may be one it reads, or the other file it writes.
void CheckFileRoles(const RenderOptions& o)
{
  std::vector<NamedFile> written { { "OUT", o.output } };
  if (o.stateOut)
    written.push_back({ "--state-out", *o.stateOut });
  std::vector<NamedFile> read { { "IN", o.input } };
  if (o.sidechain)
    read.push_back({ "--sidechain", *o.sidechain });
  if (o.automation)
    read.push_back({ "--automation", *o.automation });
  if (o.stateIn)
    read.push_back({ "--state-in", *o.stateIn });
  CheckDistinctFiles(written, read);
}

// The order of steps carries the error handling: options and inputs are checked, then the
// destinations are opened, then the bundle is loaded and the render run. Both results are
// committed near the end, so an exception on the way leaves before either is put in place.
int RenderFiles(const RenderOptions& options, CommandStreams& io)
{
  options.Check();
  CheckFileRoles(options);
  // Notes wait for the end: a failing render prints its one error line and nothing else.
  std::vector<std::string> notes;

  // Everything that can be checked before the render is checked first.
  AudioFileReader input(options.input);
  if (input.Channels() > 2)
    throw HostError(options.input + ": " + std::to_string(input.Channels()) +
                    " channels; Varnel takes mono or stereo files");
  const int outputFormat = OutputFormat(input.FileFormat(), options.asFloat);
  std::unique_ptr<AudioFileReader> sidechain;
  if (options.sidechain)
  {
    sidechain = std::make_unique<AudioFileReader>(*options.sidechain);
    CheckSidechainRate(*sidechain, input);
  }
  // Either length may be unknown, and then no note is made. A shorter side chain is allowed: 48000
  // frames beside an input of 96000 gives the note, not an error.
  if (sidechain && sidechain->KnownFrames() && input.KnownFrames() &&
      *sidechain->KnownFrames() < *input.KnownFrames())
    notes.push_back(*options.sidechain + " is shorter than " + options.input + "; the side chain is silent after its end");
  // Allowed as well, since the two options are separate: one supplies the side-chain signal, the
  // other switches the detector to it.
  if (options.extSidechain && !options.sidechain)
    notes.push_back("--ext-sidechain without --sidechain: the detector hears silence");

  RenderSettings settings;
  settings.settings = options.settings;
  settings.blockSize = options.blockSize;
  settings.extSidechain = options.extSidechain;
  settings.masterBypass = options.masterBypass;
  settings.raw = options.raw;
  settings.progress = !options.quiet;
  if (options.automation)
  {
    // The source name travels with the events, so that later messages can point to file and line.
    const AutomationFile automation = AutomationFile::Read(*options.automation);
    settings.automation = automation.Events();
    settings.automationSource = automation.Source();
  }
  if (options.stateIn)
    settings.stateIn = ReadCheckedStateFile(*options.stateIn);

  // Unwritable destinations fail now, not after a long render; neither appears until both are done.
  SignalCleanup cleanup;
  AtomicFile output(options.output);
  std::unique_ptr<AtomicFile> stateOut;
  if (options.stateOut)
    stateOut = std::make_unique<AtomicFile>(*options.stateOut);
  // The writer is built on output, so it is declared after it and destroyed before it.
  AudioFileWriter writer(output, outputFormat, input.Channels(), input.SampleRate());

  RunLoop loop;
  Bundle bundle(options.bundle.value_or(Bundle::DefaultPath()), &loop);
  const RenderOutcome outcome = RenderOffline(bundle, loop, input, sidechain.get(), writer, settings);

  if (stateOut)
    stateOut->Write(outcome.stateOut);
  // stateOut.get() is null when no state was asked for; the audio is then committed alone.
  AtomicFile::CommitTogether(output, stateOut.get());

  // Quiet drops the notes, the plug-in's messages and the summary; errors are thrown and still
  // reach the user.
  if (!options.quiet)
  {
    for (const auto& note : notes)
      io.err << "varnel-host render: note: " << note << "\n";
    for (const auto& change : outcome.latencyChanges)
      io.err << "varnel-host render: latency changed from " << change.from << " to " << change.to
             << " samples at " << Seconds(change.frame, input.SampleRate()) << "; the output stays aligned by "
             << outcome.alignment << " samples\n";
    // For 96000 frames at 48000 Hz this is 2.0 s. An event at exactly 2.0 s counts as past the
    // end, because the last frame starts just before it.
    const double end = static_cast<double>(outcome.summary.frames) / input.SampleRate();
    for (const auto& e : settings.automation)
      if (e.seconds >= end)
        io.err << "varnel-host render: note: " << settings.automationSource << ":" << e.line
               << ": lies after the end of the input; not applied\n";
    for (const auto& message : outcome.pluginMessages)
      io.err << "varnel-host render: plug-in reported: " << message << "\n";
    // The summary goes to the output stream and the notes to the error stream, so redirecting one
    // leaves the other readable.
    io.out << FormatSummary(outcome.summary) << "\n";
  }
  return 0;
}

class RenderCommand : public HostCommand
{
public:
  void Define(CLI::App& command) override { mOptions.Define(command); }
  int Run(CommandStreams& io) override { return RenderFiles(mOptions, io); }

private:
  // Filled while CLI11 parses, through the bindings made in Define, so Run has to come after the
  // parse.
  RenderOptions mOptions;
};

} // namespace

const CommandDescriptor kRenderCommand { "render", "Processes IN through the plug-in into OUT, aligned with IN",
                                         &MakeCommand<RenderCommand> };

} // namespace varnel::host
