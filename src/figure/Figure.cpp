#include "Figure.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numeric/Checked.h"
#include "text/Ascii.h"
#include "text/NumberText.h"
#include "text/Utf8.h"

namespace velmora {

namespace {

// Lengths at the base size of 480 units; every one is multiplied by the unit.
constexpr double kTitleSize = 13;
constexpr double kTickLabelSize = 10;
constexpr double kAxisTitleSize = 11.5;
constexpr double kLegendSize = 9.5;
constexpr double kKeyLabelSize = 9;
constexpr double kTickLength = 4;
constexpr double kGap = 4;
constexpr double kEdge = 8;
constexpr double kKeyWidth = 12;
// Of the font size: the height of digits and capitals, the ascent of a line,
// and the advance of an average character (the nominal width).
constexpr double kCapHeight = 0.73;
constexpr double kAscent = 0.76;
constexpr double kCharWidth = 0.62;

constexpr long double kWiden = 0.05L;  // of the range's width on each side
constexpr std::int64_t kMaxTickIndex = 1000000000000000000;
constexpr std::size_t kMaxLabelLength = 9;

const char* const kMinus = "\u2212";
const char* const kTimes = "\u00D7";

// Viridis at nine equally spaced points: dark for few pairs, light for many.
constexpr TRgb kScale[] = {
    {68 / 255.0, 1 / 255.0, 84 / 255.0},    {71 / 255.0, 45 / 255.0, 123 / 255.0},
    {59 / 255.0, 82 / 255.0, 139 / 255.0},  {44 / 255.0, 114 / 255.0, 142 / 255.0},
    {33 / 255.0, 145 / 255.0, 140 / 255.0}, {40 / 255.0, 174 / 255.0, 128 / 255.0},
    {94 / 255.0, 201 / 255.0, 98 / 255.0},  {173 / 255.0, 220 / 255.0, 48 / 255.0},
    {253 / 255.0, 231 / 255.0, 37 / 255.0},
};
constexpr int kScaleSteps = static_cast<int>(std::size(kScale)) - 1;

// 10^n, exact for 0 <= n <= 27 in extended precision.
Ext Pow10(int n) {
  Ext p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// v / (m·10^e), scaling by an exact power of ten.
Ext InSteps(Ext v, int m, int e) { return e >= 0 ? v / (m * Pow10(e)) : v * Pow10(-e) / m; }

Ext TickValue(std::int64_t q, int e) { return e >= 0 ? q * Pow10(e) : q / Pow10(-e); }

std::size_t CodePoints(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string FixedLabel(std::int64_t q, int e, char separator) {
  std::string digits = std::to_string(q < 0 ? -q : q);
  if (e >= 0) {
    digits.append(static_cast<std::size_t>(e), '0');
  } else {
    const std::size_t decimals = static_cast<std::size_t>(-e);
    if (digits.size() < decimals + 1) digits.insert(0, decimals + 1 - digits.size(), '0');
    digits.insert(digits.size() - decimals, 1, separator);
  }
  return (q < 0 ? kMinus : "") + digits;
}

std::string Superscript(int n) {
  static const char* const kDigits[] = {"\u2070", "\u00B9", "\u00B2", "\u00B3", "\u2074",
                                        "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};
  std::string text = n < 0 ? "\u207B" : "";
  for (const char c : std::to_string(n < 0 ? -n : n)) text += kDigits[c - '0'];
  return text;
}

std::string ScientificLabel(std::int64_t q, int e, char separator) {
  if (q == 0) return "0";
  const bool negative = q < 0;
  if (negative) q = -q;
  while (q % 10 == 0) {
    q /= 10;
    ++e;
  }
  const std::string digits = std::to_string(q);
  std::string mantissa = digits.substr(0, 1);
  if (digits.size() > 1) mantissa += separator + digits.substr(1);
  const int exponent = e + static_cast<int>(digits.size()) - 1;
  return (negative ? kMinus : "") + mantissa + kTimes + "10" + Superscript(exponent);
}

struct TStep {
  int m = 1, e = 0;
  std::int64_t first = 0, last = -1;
  std::int64_t Count() const { return last - first + 1; }
  // Steps compare by size: m·10^e.
  bool LargerThan(const TStep& other) const { return e != other.e ? e > other.e : m > other.m; }
};

std::optional<TStep> StepFor(Ext lo, Ext hi, int m, int e) {
  const Ext a = InSteps(lo, m, e);
  const Ext b = InSteps(hi, m, e);
  const Ext limit = static_cast<Ext>(kMaxTickIndex) / 5;
  if (!(std::fabs(a) < limit && std::fabs(b) < limit)) return std::nullopt;
  TStep step{m, e, static_cast<std::int64_t>(std::ceil(a)), static_cast<std::int64_t>(std::floor(b))};
  if (step.Count() < 0) step.last = step.first - 1;
  return step;
}

std::int64_t DistanceFromGoodCount(std::int64_t count) {
  if (count < 4) return 4 - count;
  if (count > 8) return count - 8;
  return 0;
}

TRgb ScaleColour(double t) {
  if (!(t < 1)) return kScale[kScaleSteps];
  t = std::max(t, 0.0);
  const int i = std::min(static_cast<int>(t * kScaleSteps), kScaleSteps - 1);
  const double f = t * kScaleSteps - i;
  const TRgb& a = kScale[i];
  const TRgb& b = kScale[i + 1];
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f};
}

std::string Trim(std::string_view text) { return std::string(TrimSpaces(text)); }

TLegendEntry SplitEntry(const std::string& text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos) return {text, Trim(text), ""};
  return {text, Trim(std::string_view(text).substr(0, equals)), "= " + Trim(std::string_view(text).substr(equals + 1))};
}

class TNominal final : public TTextMeasure {
 public:
  double Advance(std::string_view text, double size, bool) const override {
    return static_cast<double>(CodePoints(text)) * kCharWidth * size;
  }
};

// The range both axes share: the union of the columns' ranges, widened by 5 %
// of its width on each side (by 5 % of the value, or 1 around zero, when
// every value is the same).
void FindAxisRange(const TFigureInput& input, Ext& lo, Ext& hi) {
  Ext min = std::numeric_limits<Ext>::infinity();
  Ext max = -min;
  for (const std::span<const double> column : {input.expr, input.calc}) {
    for (const double v : column) {
      if (!std::isfinite(v)) continue;
      min = std::min<Ext>(min, v);
      max = std::max<Ext>(max, v);
    }
  }
  if (min > max) min = max = 0;
  Ext pad = (max - min) * kWiden;
  if (pad == 0) pad = min == 0 ? 1 : std::fabs(min) * kWiden;
  lo = min - pad;
  hi = max + pad;
}

struct TLeastSquares {
  Ext intercept, slope;
};

std::optional<TLeastSquares> FitLeastSquares(std::span<const double> x, std::span<const double> y) {
  if (x.size() < 2) return std::nullopt;
  Ext sx = 0, sy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sx += x[i];
    sy += y[i];
  }
  const Ext n = static_cast<Ext>(x.size());
  const Ext mx = sx / n, my = sy / n;
  Ext sxx = 0, sxy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sxx += (x[i] - mx) * (x[i] - mx);
    sxy += (x[i] - mx) * (y[i] - my);
  }
  if (!(sxx > 0) || !std::isfinite(sxx) || !std::isfinite(sxy)) return std::nullopt;
  const Ext slope = sxy / sxx;
  return TLeastSquares{my - slope * mx, slope};
}

class TMapping {
 public:
  TMapping(const TBox& plot, Ext lo, Ext hi) : plot_(plot), lo_(lo), width_(hi - lo) {}
  Ext Fraction(Ext v) const { return (v - lo_) / width_; }
  double X(Ext v) const { return static_cast<double>(plot_.left + Fraction(v) * plot_.width); }
  double Y(Ext v) const { return static_cast<double>(plot_.Bottom() - Fraction(v) * plot_.height); }
  TXY At(Ext x, Ext y) const { return {X(x), Y(y)}; }

 private:
  TBox plot_;
  Ext lo_, width_;
};

// The least-squares line over the range, clipped to the plot area.
std::optional<TSegment> LeastSquaresSegment(const TFigureInput& input, Ext lo, Ext hi, const TMapping& map) {
  const std::optional<TLeastSquares> fit = FitLeastSquares(input.expr, input.calc);
  if (!fit) return std::nullopt;
  const Ext y0 = fit->intercept + fit->slope * lo;
  const Ext y1 = fit->intercept + fit->slope * hi;
  Ext t0 = 0, t1 = 1;
  if (y1 != y0) {
    const Ext a = (lo - y0) / (y1 - y0), b = (hi - y0) / (y1 - y0);
    t0 = std::max<Ext>(0, std::min(a, b));
    t1 = std::min<Ext>(1, std::max(a, b));
  } else if (y0 < lo || y0 > hi) {
    return std::nullopt;
  }
  if (!(t0 < t1)) return std::nullopt;
  const auto at = [&](Ext t) { return map.At(lo + (hi - lo) * t, y0 + (y1 - y0) * t); };
  return TSegment{at(t0), at(t1)};
}

// The legend's box at (0, 0) by the widths `measure` gives its texts, and the
// width of its label column.
TBox LegendSize(const TLegend& legend, const TTextMeasure& measure, double& label_width) {
  double label = 0, value = 0, key = 0;
  for (const TLegendEntry& entry : legend.entries) {
    label = std::max(label, measure.Advance(entry.label, legend.size, false));
    value = std::max(value, measure.Advance(entry.value, legend.size, false));
  }
  for (const std::string& text : legend.line_keys) key = std::max(key, measure.Advance(text, legend.size, false));
  label_width = label;
  const double width =
      std::max(label + legend.column_gap + value, legend.sample_length + legend.column_gap + key) + 2 * legend.padding;
  const double lines = static_cast<double>(legend.entries.size() + legend.line_keys.size());
  return {0, 0, width, lines * legend.line_height + 2 * legend.padding};
}

// The measured box in its corner, and its lines: each line's capitals sit in
// the middle of its slot.
void PlaceLegend(TLegend& legend, const TTextMeasure& measure) {
  double label = 0;
  TBox& box = legend.box;
  box = LegendSize(legend, measure, label);
  box.left = legend.corner == TCorner::TopLeft ? legend.anchor.x : legend.anchor.x - box.width;
  box.top = legend.corner == TCorner::TopLeft ? legend.anchor.y : legend.anchor.y - box.height;
  const double cap = kCapHeight * legend.size;
  legend.text_left = box.left + legend.padding;
  legend.value_left = legend.text_left + label + legend.column_gap;
  legend.key_left = legend.text_left + legend.sample_length + legend.column_gap;
  const std::size_t lines = legend.entries.size() + legend.line_keys.size();
  for (std::size_t line = 0; line < lines; ++line) {
    legend.baselines.push_back(box.top + legend.padding + static_cast<double>(line) * legend.line_height +
                               (legend.line_height + cap) / 2);
  }
  for (std::size_t k = legend.entries.size(); k < lines; ++k) legend.sample_y.push_back(legend.baselines[k] - cap / 2);
}

bool Inside(const TXY& p, const TBox& box) {
  return p.x >= box.left && p.x <= box.Right() && p.y >= box.top && p.y <= box.Bottom();
}

void AddDensity(TFigure& figure, const std::vector<std::int32_t>& counts, double key_label_width) {
  const double u = figure.unit;
  TDensity density;
  density.cell_size = figure.plot.width / kDensityBins;
  density.max_count = *std::max_element(counts.begin(), counts.end());
  const double log_max = std::log(static_cast<double>(density.max_count));
  const auto position = [&](double count) { return log_max > 0 ? std::log(count) / log_max : 1.0; };
  for (int j = 0; j < kDensityBins; ++j) {
    for (int i = 0; i < kDensityBins; ++i) {
      const std::int32_t count = counts[static_cast<std::size_t>(j) * kDensityBins + i];
      if (count == 0) continue;
      const TBox box{figure.plot.left + i * density.cell_size, figure.plot.Bottom() - (j + 1) * density.cell_size,
                     density.cell_size, density.cell_size};
      density.cells.push_back({box, count, ScaleColour(position(count))});
    }
  }
  density.key = {figure.plot.Right() + 4 * kGap * u, figure.plot.top, kKeyWidth * u, figure.plot.height};
  for (int i = 0; i <= kScaleSteps; ++i) density.stops.push_back({static_cast<double>(i) / kScaleSteps, kScale[i]});
  // Counts at the powers of ten up to the largest count, and the largest
  // count itself when the key would otherwise hold one label only.
  std::vector<std::int64_t> marks;
  for (std::int64_t c = 1; c <= density.max_count; c *= 10) marks.push_back(c);
  if (marks.size() < 2 && density.max_count > 1) marks.push_back(density.max_count);
  const double label_x = density.key.Right() + (kTickLength + 3) * u;
  for (const std::int64_t c : marks) {
    const double offset = position(static_cast<double>(c)) * density.key.height;
    const std::string label = std::to_string(c);
    density.key_ticks.push_back({c, 0, label, offset});
    figure.texts.push_back({label,
                            {label_x, density.key.Bottom() - offset + kCapHeight * kKeyLabelSize * u / 2},
                            kKeyLabelSize * u,
                            TAlign::Left});
  }
  const double title_x = label_x + key_label_width + 2 * kGap * u + kAscent * kAxisTitleSize * u;
  figure.texts.push_back(
      {"pairs per bin", {title_x, figure.plot.top + figure.plot.height / 2}, kAxisTitleSize * u, TAlign::Center, true});
  figure.density = std::move(density);
}

}  // namespace

std::vector<TTick> NiceTicks(long double lo, long double hi, char separator, std::string* offset) {
  if (offset != nullptr) offset->clear();
  const Ext width = hi - lo;
  if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(width) || !(width > 0)) return {};
  const int e0 = static_cast<int>(std::floor(std::log10(width)));
  std::optional<TStep> best;
  for (int e = e0 - 2; e <= e0 + 1; ++e) {
    for (const int m : {1, 2, 5}) {
      const std::optional<TStep> step = StepFor(lo, hi, m, e);
      if (!step) continue;
      if (!best) {
        best = step;
        continue;
      }
      const std::int64_t d = DistanceFromGoodCount(step->Count()), best_d = DistanceFromGoodCount(best->Count());
      if (d < best_d || (d == best_d && step->LargerThan(*best))) best = step;
    }
  }
  if (!best || best->Count() <= 0) return {};

  std::vector<TTick> ticks;
  bool fixed = best->e > -5 && best->e < 6;
  for (std::int64_t k = best->first; k <= best->last; ++k) {
    TTick tick;
    tick.q = k * best->m;
    tick.e = best->e;
    tick.label = FixedLabel(tick.q, tick.e, separator);
    if (CodePoints(tick.label) > kMaxLabelLength) fixed = false;
    tick.offset = static_cast<double>((TickValue(tick.q, tick.e) - lo) / width);
    ticks.push_back(std::move(tick));
  }
  if (fixed) return ticks;
  const bool fixed_step = best->e > -5 && best->e < 6;
  const std::int64_t span = ticks.back().q - ticks.front().q;
  std::int64_t unit = 10;  // a power of ten above the span
  while (unit <= span) unit *= 10;
  const std::int64_t largest = std::max(std::abs(ticks.front().q), std::abs(ticks.back().q));
  if (fixed_step && largest >= 1000 * unit) {
    // Labels relative to the multiple of `unit` at or below the first tick.
    std::int64_t base = ticks.front().q / unit * unit;
    if (base > ticks.front().q) base -= unit;
    for (TTick& tick : ticks) tick.label = FixedLabel(tick.q - base, tick.e, separator);
    if (offset != nullptr) {
      std::int64_t q = base < 0 ? -base : base;
      int e = best->e;
      while (q % 10 == 0) {
        q /= 10;
        ++e;
      }
      const std::string fixed_text = FixedLabel(q, e, separator);
      const bool short_text = e > -5 && CodePoints(fixed_text) <= kMaxLabelLength;
      *offset = std::string(base < 0 ? "+ " : "\u2212 ") + (short_text ? fixed_text : ScientificLabel(q, e, separator));
    }
    return ticks;
  }
  for (TTick& tick : ticks) tick.label = ScientificLabel(tick.q, tick.e, separator);
  return ticks;
}

std::vector<std::string> LegendTexts(const TFigureInput& input) {
  std::vector<std::string> texts = input.legend;
  if (input.rmse) texts.push_back("RMSE = " + FormatResult(*input.rmse, 4, input.separator));
  return texts;
}

std::string FigureTitle(const std::string& file) {
  if (file == "-") return "standard input";
  const std::size_t slash = file.find_last_of('/');
  const std::string name = slash == std::string::npos || slash + 1 == file.size() ? file : file.substr(slash + 1);
  return AsUtf8(name);
}

const TTextMeasure& NominalMeasure() {
  static const TNominal nominal;
  return nominal;
}

TFigure LayoutFigure(const TFigureInput& input, const TTextMeasure& measure) {
  const TTextMeasure& nominal = NominalMeasure();
  TFigure figure;
  figure.width = input.width;
  figure.height = input.height;
  const double u = std::min(input.width, input.height) / kFigureBaseSize;
  figure.unit = u;
  figure.tick_length = kTickLength * u;
  figure.frame_width = 0.8 * u;
  figure.line_width = 1.2 * u;
  figure.dash = {5 * u, 3 * u};
  figure.point_radius = 2.4 * u;

  Ext lo = 0, hi = 0;
  FindAxisRange(input, lo, hi);
  figure.lo = lo;
  figure.hi = hi;
  std::string offset;
  figure.ticks = NiceTicks(lo, hi, input.separator, &offset);
  const std::string suffix = offset.empty() ? "" : " " + offset;
  const bool dense = input.expr.size() > kDensityThreshold;

  // Margins: the y tick labels and axis title on the left, the x ones below,
  // the title above, and the colour key on the right in the density form.
  double label_width = 0;
  for (const TTick& tick : figure.ticks)
    label_width = std::max(label_width, nominal.Advance(tick.label, kTickLabelSize * u, false));
  // The key's labels are powers of ten up to the fullest bin: no more digits
  // than the count of pairs.
  const double key_label_width = nominal.Advance(std::to_string(input.expr.size()), kKeyLabelSize * u, false);
  const double axis_title_depth = kAscent * kAxisTitleSize * u;
  const double left = kEdge * u + axis_title_depth + 2 * kGap * u + label_width + kGap * u + figure.tick_length;
  const double bottom =
      figure.tick_length + kGap * u + kCapHeight * kTickLabelSize * u + 2.5 * kGap * u + axis_title_depth + kEdge * u;
  const double top = 36 * u;
  double right = 5 * kGap * u;
  if (dense) {
    right = 4 * kGap * u + kKeyWidth * u + (kTickLength + 3) * u + key_label_width + 2 * kGap * u + axis_title_depth +
            kEdge * u;
  }
  const double side = std::max(1.0, std::min(input.width - left - right, input.height - top - bottom));
  figure.plot = {left + (input.width - left - right - side) / 2, top + (input.height - top - bottom - side) / 2, side,
                 side};
  const TBox& plot = figure.plot;
  const TMapping map(plot, lo, hi);

  // Title and axis titles.
  const double middle_x = plot.left + side / 2;
  figure.texts.push_back({input.title, {middle_x, plot.top - 14 * u}, kTitleSize * u, TAlign::Center, false, true});
  const double x_label_baseline = plot.Bottom() + figure.tick_length + kGap * u + kCapHeight * kTickLabelSize * u;
  figure.texts.push_back({input.expr_title + suffix,
                          {middle_x, x_label_baseline + 2.5 * kGap * u + axis_title_depth},
                          kAxisTitleSize * u,
                          TAlign::Center});
  const double y_label_right = plot.left - figure.tick_length - kGap * u;
  figure.texts.push_back({input.calc_title + suffix,
                          {y_label_right - label_width - 2 * kGap * u, plot.top + side / 2},
                          kAxisTitleSize * u,
                          TAlign::Center,
                          true});
  for (TTick& tick : figure.ticks) tick.offset *= side;
  // Labels too wide for the spacing of the ticks along the horizontal axis
  // go on every second tick there, counted from the first.
  const double spacing = figure.ticks.size() > 1 ? figure.ticks[1].offset - figure.ticks[0].offset : side;
  const std::size_t every = label_width + 2 * kGap * u > spacing ? 2 : 1;
  for (std::size_t i = 0; i < figure.ticks.size(); i += every) {
    const TTick& tick = figure.ticks[i];
    figure.texts.push_back(
        {tick.label, {plot.left + tick.offset, x_label_baseline}, kTickLabelSize * u, TAlign::Center});
  }
  for (const TTick& tick : figure.ticks) {
    figure.texts.push_back({tick.label,
                            {y_label_right, plot.Bottom() - tick.offset + kCapHeight * kTickLabelSize * u / 2},
                            kTickLabelSize * u,
                            TAlign::Right});
  }

  figure.identity = {{plot.left, plot.Bottom()}, {plot.Right(), plot.top}};
  figure.least_squares = LeastSquaresSegment(input, lo, hi, map);

  // The legend, with its nominal box that chooses its corner.
  TLegend& legend = figure.legend;
  for (const std::string& text : LegendTexts(input)) legend.entries.push_back(SplitEntry(AsUtf8(text)));
  legend.line_keys = {"identity", "least squares"};
  legend.size = kLegendSize * u;
  legend.line_height = 13 * u;
  legend.padding = 6 * u;
  legend.column_gap = 4 * u;
  legend.sample_length = 18 * u;
  double nominal_label = 0;
  const TBox estimate = LegendSize(legend, nominal, nominal_label);
  const TBox top_left{plot.left, plot.top, kEdge * u + estimate.width, kEdge * u + estimate.height};
  const TBox bottom_right{plot.Right() - top_left.width, plot.Bottom() - top_left.height, top_left.width,
                          top_left.height};

  // One pass over the pairs: the points or the bins, and the pairs under
  // each place the legend may take.
  std::size_t under_top_left = 0, under_bottom_right = 0;
  std::vector<std::int32_t> counts;
  if (dense) {
    counts.assign(static_cast<std::size_t>(kDensityBins) * kDensityBins, 0);
  } else {
    figure.points.reserve(input.expr.size());
  }
  for (std::size_t i = 0; i < input.expr.size() && i < input.calc.size(); ++i) {
    const double x = input.expr[i], y = input.calc[i];
    if (!std::isfinite(x) || !std::isfinite(y)) continue;
    const TXY p = map.At(x, y);
    under_top_left += Inside(p, top_left);
    under_bottom_right += Inside(p, bottom_right);
    if (!dense) {
      figure.points.push_back(p);
      continue;
    }
    const auto bin = [](Ext fraction) {
      return std::clamp(static_cast<int>(std::floor(fraction * kDensityBins)), 0, kDensityBins - 1);
    };
    ++counts[static_cast<std::size_t>(bin(map.Fraction(y))) * kDensityBins + bin(map.Fraction(x))];
  }
  if (under_bottom_right < under_top_left) {
    legend.corner = TCorner::BottomRight;
    legend.anchor = {plot.Right() - kEdge * u, plot.Bottom() - kEdge * u};
  } else {
    legend.corner = TCorner::TopLeft;
    legend.anchor = {plot.left + kEdge * u, plot.top + kEdge * u};
  }
  if (dense) AddDensity(figure, counts, key_label_width);
  PlaceLegend(legend, measure);
  for (TText& text : figure.texts) {
    if (!text.text.empty()) text.advance = measure.Advance(text.text, text.size, text.bold);
  }
  return figure;
}

}  // namespace velmora
