// `varnel-host snapshot`: the plug-in's editor drawn offscreen after the given settings,
// written as a PNG.

#include "host/EscapedText.h"
#include "host/HostError.h"
#include "host/NumberText.h"
#include "host/commands/CommandLine.h"
#include "host/commands/CommandRegistry.h"
#include "host/commands/RenderOptions.h"
#include "host/files/AtomicFile.h"
#include "host/files/StateChunkFile.h"
#include "host/files/StateChunkLayout.h"
#include "host/instance/Bundle.h"
#include "host/instance/EditorResources.h"
#include "host/instance/PluginInstance.h"
#include "host/instance/RunLoop.h"
#include "host/render/OfflineRender.h"
#include "host/window/EditorView.h"

#include <CLI/CLI.hpp>
#include <cairo.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace varnel::host {
namespace {

// The editor's own limits for its draw scale.
constexpr double kMinScale = 0.5;
constexpr double kMaxScale = 2.0;

// An empty scale means the option was not given, and DrawSnapshot then leaves the size in the
// state alone.
struct SnapshotOptions
{
  std::string output;
  std::optional<double> scale;
  std::vector<ParameterSetting> settings;
  bool extSidechain = false;
  std::optional<std::string> stateIn;
  std::optional<std::string> bundle;
};

// The next opening of the editor takes the scale from the state, as after a restore.
void SetEditorScale(PluginInstance& instance, EditorView& view, float scale)
{
  // A state that never saw the editor holds no size; one opening gives it the editor's own.
  OffscreenContainer container;
  view.Open(container);
  view.Close();
  std::string chunk = instance.GetChunk();
  // A chunk of another length is refused before the patch, so no altered state reaches the
  // instance.
  if (chunk.size() != kStateChunkSize)
    throw HostError("--scale: the plug-in's state has " + std::to_string(chunk.size()) + " bytes, not " +
                    std::to_string(kStateChunkSize));
  PatchEditorScale(chunk, scale);
  instance.SetChunk(chunk);
}

// Owns one cairo surface and frees it on every way out, exceptions included. Copying is deleted
// because two owners would destroy the surface twice. Cairo reports a failed creation through the
// surface's status, not a null pointer, so Ok() has to be asked before the pixels are used.
class ImageSurface
{
public:
  ImageSurface(int width, int height) : mSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {}
  ~ImageSurface() { cairo_surface_destroy(mSurface); }
  ImageSurface(const ImageSurface&) = delete;
  ImageSurface& operator=(const ImageSurface&) = delete;
  cairo_surface_t* Get() const { return mSurface; }
  bool Ok() const { return cairo_surface_status(mSurface) == CAIRO_STATUS_SUCCESS; }

private:
  cairo_surface_t* mSurface;
};

// Copies the editor's pixels into an image of the same size and encodes that into a temporary
// file, which becomes the target only at Commit. DrawSnapshot calls it between Open and Close.
void WritePicture(EditorView& view, const std::string& path)
{
  const AAX_Point size = view.Size();
  // Rounds to the nearest pixel: 799.6 becomes 800, where a bare cast would give 799.
  const int width = static_cast<int>(std::lround(size.horz));
  const int height = static_cast<int>(std::lround(size.vert));
  if (width <= 0 || height <= 0)
    throw HostError("the plug-in's editor reports no size");
  ImageSurface image(width, height);
  if (!image.Ok())
    throw HostError("cannot make a " + std::to_string(width) + " x " + std::to_string(height) + " picture");
  // Cairo asks for a flush before its pixel memory is touched directly and for mark_dirty
  // afterwards; without them it may work from stale data.
  cairo_surface_flush(image.Get());
  view.CopyPixels(cairo_image_surface_get_data(image.Get()), width, height,
                  cairo_image_surface_get_stride(image.Get()));
  cairo_surface_mark_dirty(image.Get());

  AtomicFile file(path);
  if (cairo_surface_write_to_png(image.Get(), file.TempPath().c_str()) != CAIRO_STATUS_SUCCESS)
    throw HostError(path + ": cannot write the picture");
  file.Commit();
}

// Tests the inputs and the target first, before the bundle is loaded. State, settings and the
// side-chain switch then go in that order, so a --set wins over the restored value. Failures leave
// as exceptions; a normal return is 0.
int DrawSnapshot(const SnapshotOptions& options, CommandStreams& io)
{
  if (options.output.empty())
    throw UsageError("missing OUT.png");
  std::optional<std::string> stateIn;
  if (options.stateIn)
    stateIn = ReadCheckedStateFile(*options.stateIn);
  {
    // The constructor throws if the target cannot be written. Destroyed without Commit, the probe
    // leaves an existing picture as it was.
    AtomicFile probe(options.output);
  }

  const std::string bundlePath = options.bundle.value_or(Bundle::DefaultPath());
  CheckEditorResources(bundlePath);
  // Declared before the bundle, which is given its address; destruction runs in reverse, so the
  // loop outlives the bundle, instance and view.
  RunLoop loop;
  Bundle bundle(bundlePath, &loop);
  PluginInstance instance(bundle, PluginInstance::kSessionChannels, PluginInstance::kSessionSampleRate);
  if (stateIn)
    instance.SetChunk(*stateIn);
  for (const auto& setting : options.settings)
    ApplySetting(instance, setting);
  if (options.extSidechain)
    SelectExternalSidechain(instance);
  instance.Controller().DeliverPendingRequests();

  EditorView view(bundle, instance);
  // Comes after the settings, because it reads the whole state, patches the scale and puts it
  // back: a chunk read earlier would undo them.
  if (options.scale)
    SetEditorScale(instance, view, static_cast<float>(*options.scale));
  OffscreenContainer container;
  view.Open(container);
  WritePicture(view, options.output);
  view.Close();

  // Messages from the plug-in are passed on but do not change the exit code.
  for (const auto& message : bundle.Services().TakeMessages())
    io.err << "varnel-host snapshot: plug-in reported: " << message << "\n";
  return 0;
}

class SnapshotCommand : public HostCommand
{
public:
  void Define(CLI::App& command) override
  {
    command.add_option("OUT.png", mOptions.output, "the picture to write");
    AddValueOption(command, "--scale", "the editor's draw scale, 0.5 to 2", [this](const std::string& text) {
      // The optional also marks that the option was seen, so a second --scale is an error instead
      // of silently replacing the first.
      if (mOptions.scale)
        throw UsageError("--scale given twice");
      double scale = 0.0;
      // Both limits are allowed: 0.5 and 2 pass, 2.01 does not.
      if (!ParseNumber(text, scale) || scale < kMinScale || scale > kMaxScale)
        throw UsageError("--scale " + Escaped(text) + ": the editor scales from 0.5 to 2");
      mOptions.scale = scale;
    })->type_name("S");
    AddSetOption(command, mOptions.settings);
    command.add_flag("--ext-sidechain", mOptions.extSidechain, "switches the editor's side-chain switch on");
    AddOnceOption(command, "--state-in", mOptions.stateIn, "restores a saved state first")->type_name("FILE");
    AddOnceOption(command, "--bundle", mOptions.bundle, "the bundle folder (default: the build's Varnel.aaxplugin)")
      ->type_name("BUNDLE");
  }
  int Run(CommandStreams& io) override { return DrawSnapshot(mOptions, io); }

private:
  SnapshotOptions mOptions;
};

} // namespace

// A const at namespace scope is local to its file unless an earlier declaration says extern, so
// other files can reach this one only through such a declaration.
const CommandDescriptor kSnapshotCommand { "snapshot", "Draws the editor offscreen after the settings and writes a PNG",
                                           &MakeCommand<SnapshotCommand> };

} // namespace varnel::host
