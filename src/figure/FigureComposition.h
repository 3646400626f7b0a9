#pragma once
// A figure's input composed from the core's values: the pairs of one model
// drawn alone, or a study (a panel per model, a set of points per set), with
// the legend's exact values, the RMSE, the size and a Bland-Altman plot's
// bands. The companion, the page and the Python module draw what this gives.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Figure.h"
#include "FigureFormat.h"
#include "exact/ExactStatistics.h"
#include "input/StudyColumns.h"
#include "study/Study.h"

namespace velmora {

// A figure's width and height as asked for: points for SVG and PDF, pixels
// for PNG.
struct TFigureExtent {
  int width = 0, height = 0;
};
// The sides a figure may be asked for.
inline constexpr int kMinFigureSide = 100;
inline constexpr int kMaxFigureSide = 10000;

// How a figure is drawn: its decimal separator, its kind, its size (else the
// format's side for each panel of its grid) and, for a Bland-Altman plot, the
// level of the bands around its lines.
struct TFigureDrawing {
  char separator = '.';
  TFigureKind kind = TFigureKind::Parity;
  TFigureFormat format = TFigureFormat::Svg;
  std::optional<TFigureExtent> size;
  std::optional<double> band_level;
};

// One model's pairs drawn alone. Without names the axes read "expr" and
// "calc"; the legend gives n when `count` is known and the statistics when
// `exact` is.
struct TPairsFigure {
  std::string title;
  std::span<const double> expr, calc;
  std::optional<std::string> expr_name, calc_name;
  std::optional<std::int64_t> count;
  std::optional<TExactValues> exact;
};

// The figure of `pairs`; its spans point into the pairs' own.
TFigureInput ComposePairsFigure(const TPairsFigure& pairs, const TFigureDrawing& drawing);

// A composed figure's input and the pairs its spans point into, one vector
// per study cell. Moving keeps the spans valid; a copy would not, so there is
// none.
struct TComposedFigure {
  std::vector<std::vector<double>> expr, calc;
  TFigureInput input;

  TComposedFigure() = default;
  TComposedFigure(TComposedFigure&&) = default;
  TComposedFigure& operator=(TComposedFigure&&) = default;
  TComposedFigure(const TComposedFigure&) = delete;
  TComposedFigure& operator=(const TComposedFigure&) = delete;
};

// The figure of a study whose cells kept their rows, under `title`: a panel
// per model, a set of points per set, the statistics of each model's first
// test set (of its only set when none is a test set). A study of one model
// without a set column is drawn as its pairs alone, named by the header
// when the table has one.
TComposedFigure ComposeStudyFigure(const std::string& title, const TStudyColumns& columns, const TStudy& study,
                                   const TFigureDrawing& drawing);

// The pairs of the study's cell `index` drawn alone, titled "title: model"
// or "title: model / set".
TComposedFigure ComposeCellFigure(const std::string& title, const TStudyColumns& columns, const TStudy& study,
                                  std::size_t index, const TFigureDrawing& drawing);

// Sizes the figure: `size` when given, else the format's side for each panel
// of its grid.
void SizeFigure(TFigureInput& input, TFigureFormat format, const std::optional<TFigureExtent>& size);

// Bands the mean difference and the limits of agreement of a Bland-Altman
// figure with their intervals at `level`, each panel's over all its pairs.
void BandAgreement(TFigureInput& input, double level);

// The intervals of the mean difference and of the limits of agreement of the
// pairs at `level`, as the figure bands them; none where undefined.
std::vector<std::pair<double, double>> AgreementBands(std::span<const double> expr, std::span<const double> calc,
                                                      double level);

}  // namespace velmora
