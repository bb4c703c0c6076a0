// Draws the editor's artwork into a folder: the background and every filmstrip,
// each at 1x and as its @2x variant.

#include "config/VarnelConfig.h"
#include "resources/artgen/ArtGeometry.h"
#include "resources/artgen/Artwork.h"
#include "resources/artgen/Canvas.h"

#include <cstdio>
#include <functional>
#include <string>

namespace {

// Frames stacked top to bottom, frame i drawn for the value i / (frames - 1).
bool WriteFilmstrip(const std::string& path, int width, int height, int frames, int scale,
                    const std::function<void(cairo_t*, double)>& draw)
{
  Canvas canvas(width, height * frames, scale);
  for (int i = 0; i < frames; ++i)
  {
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    // Set before the translation, so it is in strip coordinates: with height 100, frame 2 covers
    // 200 to 300. The clip stops shadows and strokes from reaching neighbouring frames.
    cairo_rectangle(cr, 0, height * i, width, height);
    cairo_clip(cr);
    cairo_translate(cr, 0, height * i);
    // A single frame gets 0, which avoids dividing by zero. With five frames, frame 2 gets 0.5.
    draw(cr, frames > 1 ? static_cast<double>(i) / (frames - 1) : 0.0);
    // Undoes clip, translation, line width and cap, so each frame starts from the same state.
    cairo_restore(cr);
  }
  return canvas.WritePNG(path);
}

std::string FileName(const char* base, int scale)
{
  return scale == 1 ? std::string(base) + ".png" : std::string(base) + "@" + std::to_string(scale) + "x.png";
}

} // namespace

int main(int argc, char** argv)
{
  if (argc != 3)
  {
    std::fprintf(stderr, "usage: varnel-artgen OUTPUT_DIR ROBOTO_FONT_DIR\n");
    return 2;
  }
  const std::string out = argv[1];
  // The drawing functions below capture this by reference, so it has to outlive them.
  const Fonts fonts(argv[2]);
  if (!fonts.Ok())
  {
    std::fprintf(stderr, "varnel-artgen: %s\n", fonts.Error().c_str());
    return 1;
  }

  const auto lamp = [](int size, Colour colour) {
    // Size and colour are captured by value because they are parameters that end when the outer
    // lambda returns. Two frames deliver 0 and 1, so the second is lit.
    return [size, colour](cairo_t* cr, double v) { DrawLampButton(cr, size, colour, v > 0.5); };
  };

  struct Piece
  {
    const char* name;
    int width, height, frames;
    std::function<void(cairo_t*, double)> draw;
  };
  // The frame counts decide which values a drawing function sees; the background has one frame and
  // ignores its value.
  const Piece pieces[] = {
    {"BG", varnel::kEditorWidth, varnel::kEditorHeight, 1, [&](cairo_t* cr, double) { DrawFace(cr, fonts); }},
    {"KNOB", art::kKnobSize, art::kKnobSize, art::kKnobFrames, DrawKnob},
    {"VM", art::kMeterWidth, art::kMeterHeight, 2, [&](cairo_t* cr, double v) { DrawMeterFace(cr, fonts, v > 0.5); }},
    {"NEEDLE", art::kNeedleWidth, art::kNeedleHeight, art::kNeedleFrames, DrawNeedle},
    {"BYPASS", art::kBypassSize, art::kBypassSize, 2, lamp(art::kBypassSize, palette::kLampGreen)},
    {"EXT", art::kExtSize, art::kExtSize, 2, lamp(art::kExtSize, palette::kLampAmber)},
    {"OVER", art::kOverSize, art::kOverSize, 2, lamp(art::kOverSize, palette::kLampAmber)},
  };

  for (int scale : {1, 2})
    for (const Piece& piece : pieces)
    {
      const std::string path = out + "/" + FileName(piece.name, scale);
      // The first failure ends the run, and images written before it stay in the folder.
      if (!WriteFilmstrip(path, piece.width, piece.height, piece.frames, scale, piece.draw))
      {
        std::fprintf(stderr, "varnel-artgen: cannot write %s\n", path.c_str());
        return 1;
      }
    }
  return 0;
}
