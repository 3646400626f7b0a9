#include "FigureCairo.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <numbers>

namespace velmora {

namespace {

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

void SelectFont(cairo_t* cr, double size, bool bold) {
  cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

// The advance of texts in the fonts and font options of the context they are
// drawn in.
class TCairoMeasure final : public TTextMeasure {
 public:
  explicit TCairoMeasure(cairo_t* cr) : cr_(cr) {}
  double Advance(std::string_view text, double size, bool bold) const override {
    SelectFont(cr_, size, bold);
    const std::string terminated(text);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, terminated.c_str(), &extents);
    return extents.x_advance;
  }

 private:
  cairo_t* cr_;
};

void DrawText(cairo_t* cr, const TText& text) {
  if (text.text.empty()) return;
  SelectFont(cr, text.size, text.bold);
  const double shift = text.align == TAlign::Left ? 0 : text.align == TAlign::Center ? text.advance / 2 : text.advance;
  cairo_save(cr);
  cairo_translate(cr, text.at.x, text.at.y);
  if (text.vertical) cairo_rotate(cr, -std::numbers::pi / 2);
  cairo_move_to(cr, -shift, 0);
  cairo_show_text(cr, text.text.c_str());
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

void DrawPoints(cairo_t* cr, const TFigure& figure) {
  cairo_save(cr);
  cairo_rectangle(cr, figure.plot.left, figure.plot.top, figure.plot.width, figure.plot.height);
  cairo_clip(cr);
  SetColour(cr, figure.style.point, figure.style.point_alpha);
  for (const TXY& p : figure.points) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, p.x, p.y, figure.point_radius, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void StyleLeastSquares(cairo_t* cr, const TFigure& figure) {
  SetColour(cr, figure.style.least_squares);
  cairo_set_line_width(cr, figure.line_width);
  cairo_set_dash(cr, figure.dash.data(), static_cast<int>(figure.dash.size()), 0);
}

void StyleIdentity(cairo_t* cr, const TFigure& figure) {
  SetColour(cr, figure.style.ink);
  cairo_set_line_width(cr, figure.line_width);
  cairo_set_dash(cr, nullptr, 0, 0);
}

void DrawLines(cairo_t* cr, const TFigure& figure) {
  cairo_save(cr);
  cairo_rectangle(cr, figure.plot.left, figure.plot.top, figure.plot.width, figure.plot.height);
  cairo_clip(cr);
  StyleIdentity(cr, figure);
  Line(cr, figure.identity.from, figure.identity.to);
  cairo_stroke(cr);
  if (figure.least_squares) {
    StyleLeastSquares(cr, figure);
    Line(cr, figure.least_squares->from, figure.least_squares->to);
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
    const double x = plot.left + tick.offset, y = plot.Bottom() - tick.offset;
    Line(cr, {x, plot.Bottom()}, {x, plot.Bottom() + figure.tick_length});
    Line(cr, {plot.left, y}, {plot.left - figure.tick_length, y});
  }
  cairo_stroke(cr);
}

void DrawLegend(cairo_t* cr, const TFigure& figure) {
  const TLegend& legend = figure.legend;
  SelectFont(cr, legend.size, false);
  const TBox& box = legend.box;
  cairo_rectangle(cr, box.left, box.top, box.width, box.height);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
  cairo_set_line_width(cr, 0.6 * figure.unit);
  cairo_stroke(cr);

  std::size_t line = 0;
  for (const TLegendEntry& entry : legend.entries) {
    SetColour(cr, figure.style.ink);
    cairo_move_to(cr, legend.text_left, legend.baselines[line]);
    cairo_show_text(cr, entry.label.c_str());
    cairo_move_to(cr, legend.value_left, legend.baselines[line]);
    cairo_show_text(cr, entry.value.c_str());
    ++line;
  }
  for (std::size_t k = 0; k < legend.line_keys.size(); ++k, ++line) {
    const double y = legend.sample_y[k];
    if (k == 0) {
      StyleIdentity(cr, figure);
    } else {
      StyleLeastSquares(cr, figure);
    }
    Line(cr, {legend.text_left, y}, {legend.text_left + legend.sample_length, y});
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    SetColour(cr, figure.style.ink);
    cairo_move_to(cr, legend.key_left, legend.baselines[line]);
    cairo_show_text(cr, legend.line_keys[k].c_str());
  }
}

void SetFontOptions(cairo_t* cr) {
  cairo_font_options_t* options = cairo_font_options_create();
  // Unhinted outlines: the same text shapes and widths in every format.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

void Draw(cairo_t* cr, const TFigure& figure) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  if (figure.density) {
    DrawDensity(cr, figure);
  } else {
    DrawPoints(cr, figure);
  }
  DrawLines(cr, figure);
  DrawFrameAndTicks(cr, figure);
  SetColour(cr, figure.style.ink);
  for (const TText& text : figure.texts) DrawText(cr, text);
  DrawLegend(cr, figure);
}

std::optional<std::string> Problem(cairo_status_t status) {
  if (status == CAIRO_STATUS_SUCCESS) return std::nullopt;
  return std::string("the figure could not be drawn: ") + cairo_status_to_string(status);
}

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
    SetFontOptions(cr.get());
    const TCairoMeasure measure(cr.get());
    Draw(cr.get(), LayoutFigure(input, measure));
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
  return rendered;
}

}  // namespace velmora
