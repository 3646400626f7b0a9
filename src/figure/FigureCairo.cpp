#include "FigureCairo.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <numbers>
#include <string_view>
#include <vector>

namespace velmora {

namespace {

// The first choice of font; fontconfig supplies the others a text needs
// (CJK names from WenQuanYi Micro Hei when installed).
constexpr const char* kFontFamily = "DejaVu Sans";

struct TSurfaceCloser {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct TContextCloser {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using TSurfacePtr = std::unique_ptr<cairo_surface_t, TSurfaceCloser>;
using TContextPtr = std::unique_ptr<cairo_t, TContextCloser>;

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  try {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  } catch (const std::bad_alloc&) {
    return CAIRO_STATUS_NO_MEMORY;
  }
}

void SetColour(cairo_t* cr, const TRgb& colour, double alpha = 1) {
  cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, alpha);
}

void Line(cairo_t* cr, const TXY& from, const TXY& to) {
  cairo_move_to(cr, from.x, from.y);
  cairo_line_to(cr, to.x, to.y);
}

struct TObjectUnref {
  void operator()(void* object) const { g_object_unref(object); }
};
using TLayoutPtr = std::unique_ptr<PangoLayout, TObjectUnref>;
using TPangoContextPtr = std::unique_ptr<PangoContext, TObjectUnref>;

// Unhinted outlines at unrounded positions: the same text shapes and widths
// in every format and at every size.
void SetFontOptions(cairo_t* cr, PangoContext* context) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, options);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context, FALSE);
}

// A text laid out on one line in the figure's font at `size`, shortened in
// its middle beyond `max_width` when that is positive.
TLayoutPtr TextLayout(PangoContext* context, std::string_view text, double size, bool bold, double max_width = 0) {
  TLayoutPtr layout(pango_layout_new(context));
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, kFontFamily);
  pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
  pango_layout_set_font_description(layout.get(), font);
  pango_font_description_free(font);
  pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
  pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
  if (max_width > 0) {
    pango_layout_set_width(layout.get(), static_cast<int>(max_width * PANGO_SCALE));
    pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_MIDDLE);
  }
  return layout;
}

double LayoutWidth(PangoLayout* layout) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  return static_cast<double>(logical.width) / PANGO_SCALE;
}

// The advance of texts in the fonts and font options they are drawn with.
class TPangoMeasure final : public TTextMeasure {
 public:
  explicit TPangoMeasure(PangoContext* context) : context_(context) {}
  double Advance(std::string_view text, double size, bool bold) const override {
    return LayoutWidth(TextLayout(context_, text, size, bold).get());
  }

 private:
  PangoContext* context_;
};

// Draws `text` with its baseline's left end at (x, y) in the current
// transformation.
void ShowAt(cairo_t* cr, PangoLayout* layout, double x, double y) {
  const double baseline = static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
  cairo_move_to(cr, x, y - baseline);
  pango_cairo_update_layout(cr, layout);
  pango_cairo_show_layout(cr, layout);
}

void DrawText(cairo_t* cr, PangoContext* context, const TText& text) {
  if (text.text.empty()) return;
  const TLayoutPtr layout = TextLayout(context, text.text, text.size, text.bold, text.max_width);
  const double width = LayoutWidth(layout.get());
  const double shift = text.align == TAlign::Left ? 0 : text.align == TAlign::Center ? width / 2 : width;
  cairo_save(cr);
  cairo_translate(cr, text.at.x, text.at.y);
  if (text.vertical) cairo_rotate(cr, -std::numbers::pi / 2);
  ShowAt(cr, layout.get(), -shift, 0);
  cairo_restore(cr);
}

void DrawDensity(cairo_t* cr, const TFigure& figure) {
  const TDensity& density = *figure.density;
  // Each cell reaches a little into its neighbours so that no seam of the
  // background shows between cells where a viewer smooths the edges.
  const double overlap = std::min(0.5 * figure.unit, density.cell_size / 4);
  cairo_save(cr);
  cairo_rectangle(cr, figure.plot.left, figure.plot.top, figure.plot.width, figure.plot.height);
  cairo_clip(cr);
  for (const TDensityCell& cell : density.cells) {
    cairo_rectangle(cr, cell.box.left, cell.box.top, cell.box.width + overlap, cell.box.height + overlap);
    SetColour(cr, cell.colour);
    cairo_fill(cr);
  }
  cairo_restore(cr);

  const TBox& key = density.key;
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, key.Bottom(), 0, key.top);
  for (const TColourStop& stop : density.stops) {
    cairo_pattern_add_color_stop_rgb(gradient, stop.offset, stop.colour.r, stop.colour.g, stop.colour.b);
  }
  cairo_rectangle(cr, key.left, key.top, key.width, key.height);
  cairo_set_source(cr, gradient);
  cairo_fill(cr);
  cairo_pattern_destroy(gradient);
  SetColour(cr, figure.style.ink);
  cairo_set_line_width(cr, figure.frame_width);
  cairo_rectangle(cr, key.left, key.top, key.width, key.height);
  for (const TTick& tick : density.key_ticks) {
    const double y = key.Bottom() - tick.offset;
    Line(cr, {key.Right(), y}, {key.Right() + figure.tick_length, y});
  }
  cairo_stroke(cr);
}

// A marker's outline around `at`, of about the area of a circle of `radius`.
void MarkerPath(cairo_t* cr, TMarker marker, const TXY& at, double radius) {
  cairo_new_sub_path(cr);
  switch (marker) {
    case TMarker::Circle:
      cairo_arc(cr, at.x, at.y, radius, 0, 2 * std::numbers::pi);
      break;
    case TMarker::Triangle: {
      const double r = 1.5 * radius;
      cairo_move_to(cr, at.x, at.y - r);
      cairo_line_to(cr, at.x + r * 0.8660254037844386, at.y + r / 2);
      cairo_line_to(cr, at.x - r * 0.8660254037844386, at.y + r / 2);
      break;
    }
    case TMarker::Square: {
      const double h = 0.886 * radius;
      cairo_rectangle(cr, at.x - h, at.y - h, 2 * h, 2 * h);
      break;
    }
    case TMarker::Diamond: {
      const double r = 1.25 * radius;
      cairo_move_to(cr, at.x, at.y - r);
      cairo_line_to(cr, at.x + r, at.y);
      cairo_line_to(cr, at.x, at.y + r);
      cairo_line_to(cr, at.x - r, at.y);
      break;
    }
  }
  cairo_close_path(cr);
}

void StyleSeries(cairo_t* cr, const TFigure& figure, std::size_t series) {
  if (series < figure.series.size()) {
    SetColour(cr, figure.series[series].colour, figure.style.set_alpha);
  } else {
    SetColour(cr, figure.style.point, figure.style.point_alpha);
  }
}

TMarker MarkerOf(const TFigure& figure, std::size_t series) {
  return series < figure.series.size() ? figure.series[series].marker : TMarker::Circle;
}

void DrawPoints(cairo_t* cr, const TFigure& figure) {
  cairo_save(cr);
  cairo_rectangle(cr, figure.plot.left, figure.plot.top, figure.plot.width, figure.plot.height);
  cairo_clip(cr);
  // Set by set, in order, so that later sets lie over earlier ones.
  const std::size_t sets = std::max<std::size_t>(1, figure.series.size());
  for (std::size_t s = 0; s < sets; ++s) {
    StyleSeries(cr, figure, s);
    const TMarker marker = MarkerOf(figure, s);
    for (std::size_t i = 0; i < figure.points.size(); ++i) {
      const std::size_t of = i < figure.point_series.size() ? figure.point_series[i] : 0;
      if (of != s) continue;
      MarkerPath(cr, marker, figure.points[i], figure.point_radius);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
}

// The colours of the dashed lines and of the solid one; a set's colour for
// the lines computed from its pairs.
TRgb DashedColour(const TFigure& figure) { return figure.style.statistics.value_or(figure.style.least_squares); }

TRgb SolidColour(const TFigure& figure) {
  // The mean difference of a Bland-Altman plot is the one solid line of the pairs.
  if (figure.kind == TFigureKind::BlandAltman && figure.style.statistics) return *figure.style.statistics;
  return figure.style.ink;
}

void StyleLeastSquares(cairo_t* cr, const TFigure& figure) {
  SetColour(cr, DashedColour(figure));
  cairo_set_line_width(cr, figure.line_width);
  cairo_set_dash(cr, figure.dash.data(), static_cast<int>(figure.dash.size()), 0);
}

void StyleIdentity(cairo_t* cr, const TFigure& figure) {
  SetColour(cr, SolidColour(figure));
  cairo_set_line_width(cr, figure.line_width);
  cairo_set_dash(cr, nullptr, 0, 0);
}

// The intervals of the lines: the mean difference's in the ink's colour,
// the limits' in the dashed lines', both faint.
constexpr double kBandAlpha = 0.15;

void DrawBands(cairo_t* cr, const TFigure& figure) {
  for (std::size_t i = 0; i < figure.bands.size(); ++i) {
    const TBox& band = figure.bands[i];
    SetColour(cr, i == 0 ? SolidColour(figure) : DashedColour(figure), kBandAlpha);
    cairo_rectangle(cr, band.left, band.top, band.width, band.height);
    cairo_fill(cr);
  }
}

void DrawLines(cairo_t* cr, const TFigure& figure) {
  cairo_save(cr);
  cairo_rectangle(cr, figure.plot.left, figure.plot.top, figure.plot.width, figure.plot.height);
  cairo_clip(cr);
  StyleIdentity(cr, figure);
  Line(cr, figure.identity.from, figure.identity.to);
  cairo_stroke(cr);
  if (figure.least_squares || !figure.limits.empty()) {
    StyleLeastSquares(cr, figure);
    if (figure.least_squares) Line(cr, figure.least_squares->from, figure.least_squares->to);
    for (const TSegment& limit : figure.limits) Line(cr, limit.from, limit.to);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void DrawFrameAndTicks(cairo_t* cr, const TFigure& figure) {
  const TBox& plot = figure.plot;
  SetColour(cr, figure.style.ink);
  cairo_set_line_width(cr, figure.frame_width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  cairo_rectangle(cr, plot.left, plot.top, plot.width, plot.height);
  cairo_stroke(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  for (const TTick& tick : figure.ticks) {
    const double x = plot.left + tick.offset;
    Line(cr, {x, plot.Bottom()}, {x, plot.Bottom() + figure.tick_length});
  }
  for (const TTick& tick : figure.y_ticks) {
    const double y = plot.Bottom() - tick.offset;
    Line(cr, {plot.left, y}, {plot.left - figure.tick_length, y});
  }
  cairo_stroke(cr);
}

void DrawLegend(cairo_t* cr, PangoContext* context, const TFigure& figure) {
  const TLegend& legend = figure.legend;
  const TBox& box = legend.box;
  cairo_rectangle(cr, box.left, box.top, box.width, box.height);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
  cairo_set_line_width(cr, 0.6 * figure.unit);
  cairo_stroke(cr);

  const auto show = [&](const std::string& text, double x, double y) {
    if (text.empty()) return;
    SetColour(cr, figure.style.ink);
    ShowAt(cr, TextLayout(context, text, legend.size, false).get(), x, y);
  };
  std::size_t line = 0;
  for (std::size_t k = 0; k < legend.series_keys.size(); ++k, ++line) {
    // The density form draws every set's pairs as one: no markers to key.
    if (!figure.density) {
      StyleSeries(cr, figure, k);
      MarkerPath(cr, MarkerOf(figure, k), {legend.text_left + legend.sample_length / 2, legend.marker_y[k]},
                 figure.point_radius);
      cairo_fill(cr);
    }
    show(legend.series_keys[k], legend.key_left, legend.baselines[line]);
  }
  for (const TLegendEntry& entry : legend.entries) {
    show(entry.label, legend.text_left, legend.baselines[line]);
    show(entry.value, legend.value_left, legend.baselines[line]);
    ++line;
  }
  for (std::size_t k = 0; k < legend.line_keys.size(); ++k, ++line) {
    const double y = legend.sample_y[k];
    if (k >= 2) {
      // The bands' key: a patch of the limits' band.
      const double half = 0.35 * legend.line_height;
      SetColour(cr, DashedColour(figure), kBandAlpha);
      cairo_rectangle(cr, legend.text_left, y - half, legend.sample_length, 2 * half);
      cairo_fill(cr);
    } else {
      if (k == 0) {
        StyleIdentity(cr, figure);
      } else {
        StyleLeastSquares(cr, figure);
      }
      Line(cr, {legend.text_left, y}, {legend.text_left + legend.sample_length, y});
      cairo_stroke(cr);
      cairo_set_dash(cr, nullptr, 0, 0);
    }
    show(legend.line_keys[k], legend.key_left, legend.baselines[line]);
  }
}

// One panel: the bins under the lines, the points over them, then the
// frame, the texts and the legend.
void DrawPanel(cairo_t* cr, PangoContext* context, const TFigure& figure) {
  if (figure.density) DrawDensity(cr, figure);
  DrawBands(cr, figure);
  DrawLines(cr, figure);
  if (!figure.density) DrawPoints(cr, figure);
  DrawFrameAndTicks(cr, figure);
  SetColour(cr, figure.style.ink);
  for (const TText& text : figure.texts) DrawText(cr, context, text);
  for (const TText& label : figure.labels) DrawText(cr, context, label);
  DrawLegend(cr, context, figure);
}

void Draw(cairo_t* cr, PangoContext* context, const TFigurePage& page) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  for (const TFigure& panel : page.panels) DrawPanel(cr, context, panel);
  if (page.key) DrawLegend(cr, context, *page.key);
  SetColour(cr, TFigureStyle{}.ink);
  for (const TText& text : page.texts) DrawText(cr, context, text);
}

std::optional<std::string> Problem(cairo_status_t status) {
  if (status == CAIRO_STATUS_SUCCESS) return std::nullopt;
  return std::string("the figure could not be drawn: ") + cairo_status_to_string(status);
}

// Cairo names an SVG's groups by a number it counts over the whole process
// ("surface6" in the second figure of a run): numbered again from 1 in the
// order they appear, so that the same figure gives the same bytes however
// many were drawn before it.
std::string NumberSurfacesFromOne(const std::string& svg) {
  static constexpr std::string_view kName = "surface";
  std::vector<std::string> seen;
  std::string out;
  out.reserve(svg.size());
  std::size_t at = 0;
  for (std::size_t found = svg.find(kName); found != std::string::npos; found = svg.find(kName, at)) {
    std::size_t end = found + kName.size();
    while (end < svg.size() && svg[end] >= '0' && svg[end] <= '9') ++end;
    const bool named = end > found + kName.size() && found > 0 && (svg[found - 1] == '"' || svg[found - 1] == '#');
    out.append(svg, at, end - at);
    if (named) {
      const std::string number = svg.substr(found + kName.size(), end - found - kName.size());
      auto it = std::find(seen.begin(), seen.end(), number);
      if (it == seen.end()) it = seen.insert(seen.end(), number);
      out.resize(out.size() - number.size());
      out += std::to_string(it - seen.begin() + 1);
    }
    at = end;
  }
  out.append(svg, at, std::string::npos);
  return out;
}

// A context on a small image surface for measuring and checking texts.
struct TMeasuringContext {
  TSurfacePtr surface{cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1)};
  TContextPtr cr{cairo_create(surface.get())};
  TPangoContextPtr context{pango_cairo_create_context(cr.get())};
  TMeasuringContext() { SetFontOptions(cr.get(), context.get()); }
};

}  // namespace

TRendered RenderFigure(const TFigureInput& input, TFigureFormat format, const std::string& pdf_date) {
  TRendered rendered;
  TSurfacePtr surface;
  switch (format) {
    case TFigureFormat::Svg:
      surface.reset(cairo_svg_surface_create_for_stream(AppendBytes, &rendered.bytes, input.width, input.height));
      break;
    case TFigureFormat::Pdf:
      surface.reset(cairo_pdf_surface_create_for_stream(AppendBytes, &rendered.bytes, input.width, input.height));
      // Without dates Cairo writes the current time, and the same figure
      // would never give the same bytes twice.
      cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATE_DATE, pdf_date.c_str());
      cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_MOD_DATE, pdf_date.c_str());
      cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "velmora-stats");
      break;
    case TFigureFormat::Png:
      surface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(std::lround(input.width)),
                                               static_cast<int>(std::lround(input.height))));
      break;
  }
  if (std::optional<std::string> problem = Problem(cairo_surface_status(surface.get()))) {
    return {"", problem};
  }
  {
    const TContextPtr cr(cairo_create(surface.get()));
    const TPangoContextPtr context(pango_cairo_create_context(cr.get()));
    SetFontOptions(cr.get(), context.get());
    const TPangoMeasure measure(context.get());
    Draw(cr.get(), context.get(), LayoutFigurePage(input, measure));
    if (std::optional<std::string> problem = Problem(cairo_status(cr.get()))) return {"", problem};
  }
  if (format == TFigureFormat::Png) {
    cairo_surface_flush(surface.get());
    if (std::optional<std::string> problem =
            Problem(cairo_surface_write_to_png_stream(surface.get(), AppendBytes, &rendered.bytes))) {
      return {"", problem};
    }
  }
  cairo_surface_finish(surface.get());
  if (std::optional<std::string> problem = Problem(cairo_surface_status(surface.get()))) return {"", problem};
  if (format == TFigureFormat::Svg) rendered.bytes = NumberSurfacesFromOne(rendered.bytes);
  return rendered;
}

TFigurePage LayoutFigureWithFonts(const TFigureInput& input) {
  const TMeasuringContext measuring;
  return LayoutFigurePage(input, TPangoMeasure(measuring.context.get()));
}

TDrawnText DrawnText(std::string_view text, double size, bool bold, double max_width) {
  const TMeasuringContext measuring;
  const TLayoutPtr layout = TextLayout(measuring.context.get(), text, size, bold, max_width);
  TDrawnText drawn;
  drawn.width = LayoutWidth(layout.get());
  drawn.missing_glyphs = pango_layout_get_unknown_glyphs_count(layout.get());
  drawn.ellipsized = pango_layout_is_ellipsized(layout.get()) != FALSE;
  return drawn;
}

}  // namespace velmora
