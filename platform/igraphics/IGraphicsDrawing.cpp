// Cairo drawing for the controls, in logical coordinates on the back buffer's context.

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

#include "platform/igraphics/IGraphics.h"

namespace iplug::igraphics {
namespace {

// Paints shapes, filmstrip frames and text through Cairo, measures text and saves a frame as PNG.
// Drawing calls need the context that exists only during a frame, and do nothing without it. The
// shape, bitmap and text methods wrap their state changes in save and restore, so nothing leaks
// into the next call, while a clip or an open group deliberately outlasts the call that made it.
// Colour and blend pass through one helper, and measuring and drawing text share the same font
// choice and settings, so a measured width matches what is drawn.
cairo_operator_t ToCairo(EBlend method)
{
  switch (method)
  {
    case EBlend::Default:
    case EBlend::SourceOver: return CAIRO_OPERATOR_OVER;
    // Replaces what lies underneath, alpha included, so a translucent colour leaves translucent
    // pixels instead of mixing.
    case EBlend::Clobber: return CAIRO_OPERATOR_SOURCE;
    // Cairo does not confine IN, OUT, DEST_IN and DEST_ATOP to the shape: they also affect pixels
    // around it, up to the current clip.
    case EBlend::SourceIn: return CAIRO_OPERATOR_IN;
    case EBlend::SourceOut: return CAIRO_OPERATOR_OUT;
    case EBlend::SourceAtop: return CAIRO_OPERATOR_ATOP;
    case EBlend::DestOver: return CAIRO_OPERATOR_DEST_OVER;
    case EBlend::DestIn: return CAIRO_OPERATOR_DEST_IN;
    case EBlend::DestOut: return CAIRO_OPERATOR_DEST_OUT;
    case EBlend::DestAtop: return CAIRO_OPERATOR_DEST_ATOP;
    case EBlend::Add: return CAIRO_OPERATOR_ADD;
    case EBlend::XOR: return CAIRO_OPERATOR_XOR;
  }
  return CAIRO_OPERATOR_OVER;
}

// No blend means full weight, so callers can pass null for ordinary drawing.
float Weight(const IBlend* blend) { return blend ? blend->mWeight : 1.f; }

void SetSource(cairo_t* cr, const IColor& color, const IBlend* blend)
{
  cairo_set_operator(cr, ToCairo(blend ? blend->mMethod : EBlend::Default));
  // Cairo wants channels in 0..1 and alpha not premultiplied; the weight scales alpha alone, so
  // alpha 128 at weight 0.5 gives about 0.25.
  cairo_set_source_rgba(cr, color.R / 255.0, color.G / 255.0, color.B / 255.0, color.A / 255.0 * Weight(blend));
}

void RoundRectPath(cairo_t* cr, const IRECT& r, float radius)
{
  // Half the shorter side is the largest radius that fits: 8 on a 40 by 10 rectangle becomes 5,
  // which gives semicircular ends.
  const double rad = std::min<double>(radius, 0.5 * std::min(r.W(), r.H()));
  // Without a new sub-path, the first arc would be joined by a line to whatever point was current.
  // The straight edges come from the same joining rule, since each arc is linked to the end of the
  // one before.
  cairo_new_sub_path(cr);
  cairo_arc(cr, r.R - rad, r.T + rad, rad, -M_PI / 2, 0);
  cairo_arc(cr, r.R - rad, r.B - rad, rad, 0, M_PI / 2);
  cairo_arc(cr, r.L + rad, r.B - rad, rad, M_PI / 2, M_PI);
  cairo_arc(cr, r.L + rad, r.T + rad, rad, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Measuring works outside a frame too: on a scratch surface, with the same font settings.
struct ScratchContext
{
  // One pixel is enough, as nothing is painted here. The surface must stay declared before the
  // context, which is created from it.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(surface);
  ~ScratchContext()
  {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
};

} // namespace

void IGraphics::DrawBitmap(const IBitmap& bitmap, const IRECT& bounds, int frame, const IBlend* blend)
{
  if (!mContext || !bitmap.IsValid() || bitmap.N() == 0)
    return;
  const int n = bitmap.N();
  // A frame number out of range shows the first or last frame instead of nothing.
  frame = std::clamp(frame, 0, n - 1);
  const double fw = bitmap.FW();
  const double fh = bitmap.FH();
  // Offset of the wanted frame within the strip: frame 2 of a vertical strip with frames 48 high
  // starts at 96.
  const double sx = bitmap.GetFramesAreHorizontal() ? frame * fw : 0.0;
  const double sy = bitmap.GetFramesAreHorizontal() ? 0.0 : frame * fh;
  // The frame is centred in the bounds.
  const double dx = bounds.L + 0.5 * (bounds.W() - fw);
  // A frame larger than the bounds gets a negative margin and overhangs equally on both sides; it
  // is not shrunk to fit.
  const double dy = bounds.T + 0.5 * (bounds.H() - fh);
  const double imageScale = bitmap.GetDrawScale();

  cairo_save(mContext);
  // The whole strip is the source, so this clip is what keeps neighbouring frames out of view.
  cairo_rectangle(mContext, dx, dy, fw, fh);
  cairo_clip(mContext);
  // Translation comes before scaling because the offsets are in logical units. The scale then
  // shrinks a 2x image by half, so its pixels line up with the frame size used for the clip.
  cairo_translate(mContext, dx - sx, dy - sy);
  cairo_scale(mContext, 1.0 / imageScale, 1.0 / imageScale);
  cairo_set_source_surface(mContext, bitmap.GetAPIBitmap()->GetSurface(), 0, 0);
  // The filter belongs to the pattern made by the call above, so it has to be set after it.
  cairo_pattern_set_filter(cairo_get_source(mContext), CAIRO_FILTER_GOOD);
  cairo_set_operator(mContext, ToCairo(blend ? blend->mMethod : EBlend::Default));
  cairo_paint_with_alpha(mContext, Weight(blend));
  cairo_restore(mContext);
}

void IGraphics::FillRect(const IColor& color, const IRECT& bounds, const IBlend* blend)
{
  if (!mContext)
    return;
  cairo_save(mContext);
  SetSource(mContext, color, blend);
  cairo_rectangle(mContext, bounds.L, bounds.T, bounds.W(), bounds.H());
  cairo_fill(mContext);
  cairo_restore(mContext);
}

void IGraphics::DrawRect(const IColor& color, const IRECT& bounds, const IBlend* blend, float thickness)
{
  if (!mContext)
    return;
  cairo_save(mContext);
  SetSource(mContext, color, blend);
  cairo_set_line_width(mContext, thickness);
  // A stroke is centred on its path, so the path is inset by half the thickness to keep the line
  // inside: thickness 2 on 0..10 runs along 1..9 and covers 0..10.
  const double h = 0.5 * thickness;
  cairo_rectangle(mContext, bounds.L + h, bounds.T + h, bounds.W() - thickness, bounds.H() - thickness);
  cairo_stroke(mContext);
  cairo_restore(mContext);
}

void IGraphics::FillRoundRect(const IColor& color, const IRECT& bounds, float radius, const IBlend* blend)
{
  if (!mContext)
    return;
  cairo_save(mContext);
  SetSource(mContext, color, blend);
  RoundRectPath(mContext, bounds, radius);
  cairo_fill(mContext);
  cairo_restore(mContext);
}

void IGraphics::FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                             const IBlend* blend)
{
  if (!mContext)
    return;
  cairo_save(mContext);
  SetSource(mContext, color, blend);
  cairo_move_to(mContext, x1, y1);
  cairo_line_to(mContext, x2, y2);
  cairo_line_to(mContext, x3, y3);
  cairo_close_path(mContext);
  cairo_fill(mContext);
  cairo_restore(mContext);
}

void IGraphics::PathClipRegion(const IRECT& bounds)
{
  if (!mContext)
    return;
  cairo_rectangle(mContext, bounds.L, bounds.T, bounds.W(), bounds.H());
  // Clips intersect, so a second call can only narrow the region. There is no save here, and the
  // clip lasts until an enclosing state is restored.
  cairo_clip(mContext);
}

// Redirects drawing to a temporary surface until the matching EndGroup, and pairs may nest. Cairo
// saves the state here and restores it on popping, so a clip set inside the group ends with it.
void IGraphics::BeginGroup()
{
  if (mContext)
    cairo_push_group(mContext);
}

void IGraphics::EndGroup(float opacity)
{
  if (!mContext)
    return;
  cairo_pop_group_to_source(mContext);
  // Opacity applies once to the finished layer, so overlapping shapes inside it do not show
  // through each other.
  cairo_paint_with_alpha(mContext, std::clamp(opacity, 0.f, 1.f));
}

// The registered face, else a common system font read through FreeType (the system's font
// configuration library keeps process-wide state we cannot release), else none: no text.
cairo_font_face_t* IGraphics::FontFor(const IText& text)
{
  // A null font name is looked up as the empty ID, which LoadFont refuses to register, so it ends
  // at the fallback.
  const auto it = mFonts.find(text.mFont ? text.mFont : "");
  if (it != mFonts.end() && it->second.Get())
    return it->second.Get();
  if (!mFallbackFontTried)
  {
    // Set before trying, so that missing files are not searched for again with each text drawn;
    // ClearCaches allows another attempt.
    mFallbackFontTried = true;
    for (const char* path : kFallbackFontFiles)
    {
      if (mFallbackFont.Load(path))
        break;
    }
  }
  return mFallbackFont.Get();
}

static void SelectFont(cairo_t* cr, cairo_font_face_t* face, float size)
{
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, size);
  cairo_font_options_t* options = cairo_font_options_create();
  // With hinting off for outlines and metrics, advances are not rounded to whole pixels and text
  // widths grow in proportion to size.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

float IGraphics::MeasureText(const IText& text, const char* str, IRECT& bounds)
{
  cairo_font_face_t* face = FontFor(text);
  if (!face)
  {
    bounds = IRECT();
    return 0.f;
  }
  ScratchContext scratch;
  // Inside a frame the live context is used, and the save and restore around it keep the font
  // change from reaching the caller.
  cairo_t* cr = mContext ? mContext : scratch.cr;
  cairo_save(cr);
  SelectFont(cr, face, text.mSize);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, str ? str : "", &extents);
  cairo_restore(cr);
  // The advance counts trailing spaces, unlike the inked width. The height comes from the font, so
  // it is the same for every string, even an empty one.
  const float w = static_cast<float>(extents.x_advance);
  bounds = IRECT(0.f, 0.f, w, static_cast<float>(font.ascent + font.descent));
  return w;
}

void IGraphics::DrawText(const IText& text, const char* str, const IRECT& bounds, const IBlend* blend)
{
  cairo_font_face_t* face = FontFor(text);
  if (!mContext || !str || !face)
    return;
  cairo_save(mContext);
  SelectFont(mContext, face, text.mSize);
  cairo_font_extents_t font;
  cairo_font_extents(mContext, &font);
  cairo_text_extents_t extents;
  cairo_text_extents(mContext, str, &extents);
  double x = bounds.L;
  if (text.mAlign == EAlign::Center)
    x = bounds.MW() - 0.5 * extents.x_advance;
  else if (text.mAlign == EAlign::Far)
    x = bounds.R - extents.x_advance;
  // Cairo places text by its baseline, not its top. With ascent 11, descent 3 and bounds 0..20,
  // top alignment puts the baseline at 11, middle at 14 and bottom at 17.
  double y = bounds.T + font.ascent;
  if (text.mVAlign == EVAlign::Middle)
    y = bounds.MH() + 0.5 * (font.ascent - font.descent);
  else if (text.mVAlign == EVAlign::Bottom)
    y = bounds.B - font.descent;
  SetSource(mContext, text.mFGColor, blend);
  cairo_move_to(mContext, x, y);
  cairo_show_text(mContext, str);
  cairo_restore(mContext);
}

bool IGraphics::WritePNG(const char* path, std::string& error)
{
  if (!path || !*path)
  {
    error = "no output file given";
    return false;
  }
  // Renders first, so the file shows the current state and not the last frame presented.
  Draw();
  // Written beside the target and renamed, so a failure never leaves a partial file behind.
  const std::string partial = std::string(path) + ".part";
  const cairo_status_t status = cairo_surface_write_to_png(mBackBuffer, partial.c_str());
  if (status != CAIRO_STATUS_SUCCESS)
  {
    ::unlink(partial.c_str());
    error = std::string("cannot write ") + path + ": " + cairo_status_to_string(status);
    return false;
  }
  // The partial file sits in the same directory, so the rename replaces an existing target in one
  // step.
  if (std::rename(partial.c_str(), path) != 0)
  {
    ::unlink(partial.c_str());
    error = std::string("cannot write ") + path;
    return false;
  }
  return true;
}

} // namespace iplug::igraphics
