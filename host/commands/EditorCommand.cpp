// `varnel-host editor`: the plug-in's editor in a window of the host, optionally with a file
// playing through the instance so the meter moves; the state can be loaded and saved.

#include "host/HostError.h"
#include "host/commands/CommandLine.h"
#include "host/commands/CommandRegistry.h"
#include "host/files/AtomicFile.h"
#include "host/files/AudioFileReader.h"
#include "host/files/StateChunkFile.h"
#include "host/instance/Bundle.h"
#include "host/instance/EditorResources.h"
#include "host/instance/PluginInstance.h"
#include "host/instance/RunLoop.h"
#include "host/window/EditorView.h"
#include "host/window/EditorWindow.h"
#include "host/window/LivePlayer.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <optional>
#include <string>

namespace varnel::host {
namespace {

// Until the editor says how big it is.
constexpr int kFirstWidth = 718;
constexpr int kFirstHeight = 271;
// How often the main loop answers the plug-in's requests to set host parameters.
constexpr int kRequestCheckMs = 10;

struct EditorOptions
{
  std::optional<std::string> play;
  std::optional<std::string> stateIn;
  std::optional<std::string> stateOut;
  std::optional<std::string> bundle;
};

// Ctrl-C in the terminal (or a polite kill) ends the session as closing the window does, so
// the state still gets written.
volatile std::sig_atomic_t gStopRequested = 0;
void RequestStop(int) { gStopRequested = 1; }

class StopSignals
{
public:
  StopSignals()
  {
    gStopRequested = 0;
    mPreviousInt = std::signal(SIGINT, RequestStop);
    mPreviousTerm = std::signal(SIGTERM, RequestStop);
  }
  ~StopSignals()
  {
    std::signal(SIGINT, mPreviousInt);
    std::signal(SIGTERM, mPreviousTerm);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
  bool Requested() const { return gStopRequested != 0; }

private:
  void (*mPreviousInt)(int);
  void (*mPreviousTerm)(int);
};

int OpenEditor(const EditorOptions& options, CommandStreams& io)
{

  // Everything that can be checked is checked before a window appears.
  std::optional<AudioBuffer> audio;
  if (options.play)
  {
    audio = ReadAudioFile(*options.play);
    if (audio->NumChannels() < 1 || audio->NumChannels() > 2)
      throw HostError(*options.play + ": " + std::to_string(audio->NumChannels()) +
                      " channels; Varnel takes mono or stereo files");
    if (audio->NumFrames() == 0)
      throw HostError(*options.play + ": holds no audio");
  }
  std::optional<std::string> stateIn;
  if (options.stateIn)
    stateIn = ReadCheckedStateFile(*options.stateIn);
  if (options.stateOut)
  {
    AtomicFile probe(*options.stateOut);
  }

  const std::string bundlePath = options.bundle.value_or(Bundle::DefaultPath());
  CheckEditorResources(bundlePath);
  RunLoop loop;
  Bundle bundle(bundlePath, &loop);
  PluginInstance instance(bundle, audio ? audio->NumChannels() : PluginInstance::kSessionChannels,
                          audio ? static_cast<float>(audio->sampleRate) : PluginInstance::kSessionSampleRate);
  if (stateIn)
    instance.SetChunk(*stateIn);
  instance.Controller().DeliverPendingRequests();

  {
    EditorView view(bundle, instance);
    EditorWindow window(loop, "Varnel", kFirstWidth, kFirstHeight);
    view.Open(window);

    StopSignals stop;
    std::optional<LivePlayer> player;
    if (audio)
    {
      player.emplace(instance, *audio);
      player->Start();
    }
    loop.RunUntil(
      [&] {
        instance.Controller().DeliverPendingRequests();
        return window.CloseRequested() || stop.Requested();
      },
      kRequestCheckMs);
    if (player)
      player->Stop();
    // Closing the editor makes the instance remember its size and scale for the saved state.
    view.Close();
  }
  instance.Controller().DeliverPendingRequests();

  for (const auto& message : bundle.Services().TakeMessages())
    io.err << "varnel-host editor: plug-in reported: " << message << "\n";
  if (options.stateOut)
    WriteFileAtomically(*options.stateOut, instance.GetChunk());
  return 0;
}

class EditorCommand : public HostCommand
{
public:
  void Define(CLI::App& command) override
  {
    AddOnceOption(command, "--play", mOptions.play, "loops the file through the plug-in in real time")->type_name("FILE");
    AddOnceOption(command, "--state-in", mOptions.stateIn, "restores a saved state first")->type_name("FILE");
    AddOnceOption(command, "--state-out", mOptions.stateOut, "writes the state when the window closes")->type_name("FILE");
    AddOnceOption(command, "--bundle", mOptions.bundle, "the bundle folder (default: the build's Varnel.aaxplugin)")
      ->type_name("BUNDLE");
  }
  int Run(CommandStreams& io) override { return OpenEditor(mOptions, io); }

private:
  EditorOptions mOptions;
};

} // namespace

const CommandDescriptor kEditorCommand { "editor",
                                         "Opens the editor in an X window; closing it or Ctrl-C ends the session",
                                         &MakeCommand<EditorCommand> };

} // namespace varnel::host
