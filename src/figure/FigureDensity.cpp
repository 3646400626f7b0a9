// The density bins and their colour key (viridis), counts on a logarithmic
// scale from one to the fullest bin.

#include "FigureDensity.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "FigureMetrics.h"

namespace velmora::layout {

namespace {

// Viridis at nine equally spaced points: dark for few pairs, light for many.
constexpr TRgb kScale[] = {
    {68 / 255.0, 1 / 255.0, 84 / 255.0},    {71 / 255.0, 45 / 255.0, 123 / 255.0},
    {59 / 255.0, 82 / 255.0, 139 / 255.0},  {44 / 255.0, 114 / 255.0, 142 / 255.0},
    {33 / 255.0, 145 / 255.0, 140 / 255.0}, {40 / 255.0, 174 / 255.0, 128 / 255.0},
    {94 / 255.0, 201 / 255.0, 98 / 255.0},  {173 / 255.0, 220 / 255.0, 48 / 255.0},
    {253 / 255.0, 231 / 255.0, 37 / 255.0},
};
constexpr int kScaleSteps = static_cast<int>(std::size(kScale)) - 1;

TRgb ScaleColour(double t) {
  if (!(t < 1)) return kScale[kScaleSteps];
  t = std::max(t, 0.0);
  const int i = std::min(static_cast<int>(t * kScaleSteps), kScaleSteps - 1);
  const double f = t * kScaleSteps - i;
  const TRgb& a = kScale[i];
  const TRgb& b = kScale[i + 1];
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f};
}

}  // namespace

void AddDensity(TFigure& figure, const std::vector<std::int32_t>& counts, double key_label_width) {
  const double u = figure.unit;
  TDensity density;
  density.cell_size = figure.plot.width / kDensityBins;
  density.max_count = *std::max_element(counts.begin(), counts.end());
  const double log_max = std::log(static_cast<double>(density.max_count));
  const auto position = [&](double count) { return log_max > 0 ? std::log(count) / log_max : 1.0; };
  const double cell_height = figure.plot.height / kDensityBins;
  for (int j = 0; j < kDensityBins; ++j) {
    for (int i = 0; i < kDensityBins; ++i) {
      const std::int32_t count = counts[static_cast<std::size_t>(j) * kDensityBins + i];
      if (count == 0) continue;
      const TBox box{figure.plot.left + i * density.cell_size, figure.plot.Bottom() - (j + 1) * cell_height,
                     density.cell_size, cell_height};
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

}  // namespace velmora::layout
