// The legend's texts (the statistics by LegendNumber, the RMSE, the line
// keys) and its box and lines placed by their measured widths.

#include "FigureLegend.h"

#include <algorithm>
#include <cmath>

#include "FigureMetrics.h"
#include "text/Ascii.h"

namespace velmora {

namespace layout {

namespace {

std::string Trim(std::string_view text) { return std::string(TrimSpaces(text)); }

// The legend's lines: the set keys, the entries, the line keys.
std::size_t LegendLines(const TLegend& legend) {
  return legend.series_keys.size() + legend.entries.size() + legend.line_keys.size();
}

}  // namespace

TLegendEntry SplitEntry(const std::string& text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos) return {text, Trim(text), ""};
  return {text, Trim(std::string_view(text).substr(0, equals)), "= " + Trim(std::string_view(text).substr(equals + 1))};
}

std::vector<std::string> LineKeys(TFigureKind kind) {
  switch (kind) {
    case TFigureKind::Parity:
      return {"identity", "least squares"};
    case TFigureKind::Residuals:
      return {"zero", "\u00B12 s"};
    case TFigureKind::BlandAltman:
      return {"mean difference", "limits (\u00B11.96 s)"};
    case TFigureKind::Williams:
      return {"zero", "limits (\u00B13, h*)"};
  }
  return {};
}

std::vector<std::string> PanelLineKeys(TFigureKind kind, const TFigurePanelInput& panel, char separator) {
  std::vector<std::string> keys = LineKeys(kind);
  if (kind == TFigureKind::Williams) {
    // The outlier limit as given: "±2.5", or "±3" for a whole one.
    const double limit = panel.outlier_limit;
    const std::string whole = std::to_string(static_cast<long long>(std::llround(limit)));
    const bool is_whole = std::fabs(limit - std::round(limit)) < 1e-9 && std::fabs(limit) < 1e15;
    keys[1] = "limits (\u00B1" + (is_whole ? whole : LegendNumber(limit, separator)) + ", h*)";
  }
  if (kind == TFigureKind::BlandAltman && !panel.bands.empty()) {
    const double percent = panel.band_level * 100;
    const std::string level = LegendNumber(percent, separator);
    // "95 %", "99.5 %": the level without the decimals of a whole number.
    const std::string whole = std::to_string(static_cast<long long>(std::llround(percent)));
    keys.push_back((std::fabs(percent - std::round(percent)) < 1e-9 ? whole : level) + " % confidence intervals");
  }
  return keys;
}

void SizeLegend(TLegend& legend, double u) {
  legend.size = kLegendSize * u;
  legend.line_height = 13 * u;
  legend.padding = 6 * u;
  legend.column_gap = 4 * u;
  legend.sample_length = 18 * u;
}

TBox LegendSize(const TLegend& legend, const TTextMeasure& measure, double& label_width) {
  double label = 0, value = 0, key = 0, whole = 0;
  for (const TLegendEntry& entry : legend.entries) {
    // A heading (no value) spans both columns.
    if (entry.value.empty() && !legend.series_keys.empty()) {
      whole = std::max(whole, measure.Advance(entry.label, legend.size, false));
      continue;
    }
    label = std::max(label, measure.Advance(entry.label, legend.size, false));
    value = std::max(value, measure.Advance(entry.value, legend.size, false));
  }
  for (const std::string& text : legend.series_keys) key = std::max(key, measure.Advance(text, legend.size, false));
  for (const std::string& text : legend.line_keys) key = std::max(key, measure.Advance(text, legend.size, false));
  label_width = label;
  const double width =
      std::max({label + legend.column_gap + value, legend.sample_length + legend.column_gap + key, whole}) +
      2 * legend.padding;
  const double lines = static_cast<double>(LegendLines(legend));
  return {0, 0, width, lines * legend.line_height + 2 * legend.padding};
}

// The measured box in its corner, and its lines: each line's capitals sit in
// the middle of its slot.
void PlaceLegend(TLegend& legend, const TTextMeasure& measure) {
  double label = 0;
  TBox& box = legend.box;
  box = LegendSize(legend, measure, label);
  const bool right = legend.corner == TCorner::TopRight || legend.corner == TCorner::BottomRight;
  const bool bottom = legend.corner == TCorner::BottomLeft || legend.corner == TCorner::BottomRight;
  box.left = right ? legend.anchor.x - box.width : legend.anchor.x;
  box.top = bottom ? legend.anchor.y - box.height : legend.anchor.y;
  const double cap = kCapHeight * legend.size;
  legend.text_left = box.left + legend.padding;
  legend.value_left = legend.text_left + label + legend.column_gap;
  legend.key_left = legend.text_left + legend.sample_length + legend.column_gap;
  const std::size_t lines = LegendLines(legend);
  for (std::size_t line = 0; line < lines; ++line) {
    legend.baselines.push_back(box.top + legend.padding + static_cast<double>(line) * legend.line_height +
                               (legend.line_height + cap) / 2);
  }
  for (std::size_t k = 0; k < legend.series_keys.size(); ++k) legend.marker_y.push_back(legend.baselines[k] - cap / 2);
  for (std::size_t k = lines - legend.line_keys.size(); k < lines; ++k) {
    legend.sample_y.push_back(legend.baselines[k] - cap / 2);
  }
}

}  // namespace layout

std::vector<std::string> StatisticsLegend(std::optional<std::int64_t> n, std::optional<double> r2,
                                          std::optional<double> ccc, std::optional<double> iic,
                                          std::optional<double> rm2, char separator) {
  std::vector<std::string> lines;
  if (n) lines.push_back("n = " + std::to_string(*n));
  const auto add = [&](const char* label, const std::optional<double>& value) {
    if (value) lines.push_back(std::string(label) + " = " + LegendNumber(*value, separator));
  };
  add("R\u00B2", r2);
  add("CCC", ccc);
  add("IIC", iic);
  add("\u27E8r\u00B2\u2098\u27E9", rm2);
  return lines;
}

std::vector<std::string> StatisticsLegend(std::optional<std::int64_t> n, const TExactValues& exact, char separator) {
  return StatisticsLegend(n, exact.r2, exact.ccc, exact.iic, exact.rm2, separator);
}

std::vector<std::string> LegendTexts(const TFigureInput& input) {
  std::vector<std::string> texts = input.legend;
  if (input.rmse) texts.push_back("RMSE = " + LegendNumber(*input.rmse, input.separator));
  return texts;
}

}  // namespace velmora
