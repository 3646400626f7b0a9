#pragma once
// A figure's input composed from the core's values: the pairs of one model
// drawn alone, or a study (a panel per model, a set of points per set), with
// the legend's exact values, the RMSE, the size and a Bland-Altman plot's
// bands; or a Williams plot from each model's leverages and residuals. The companion, the page and the Python module
// draw what this gives.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Figure.h"
#include "FigureFormat.h"
#include "exact/ExactStatistics.h"
#include "input/StudyColumns.h"
#include "sets/Labels.h"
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

// How a figure is drawn: its decimal separator, its kind, its size (else
// DefaultFigureExtent of the format's side), for a Bland-Altman plot the
// level of the bands around its lines, and for a study with sets the set
// whose statistics, lines and bands it shows (a name from FigureSetNamed;
// by default the first test set). The titles, when given, replace the
// figure's title and its axes' names; with several models the calc title
// names every panel's axis, and the models' names stay the panels' titles.
struct TFigureDrawing {
  char separator = '.';
  TFigureKind kind = TFigureKind::Parity;
  TFigureFormat format = TFigureFormat::Svg;
  std::optional<TFigureExtent> size;
  std::optional<double> band_level;
  std::optional<std::string> statistics_set;
  std::optional<std::string> title, expr_title, calc_title;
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
  std::vector<std::vector<std::string>> ids;  // of a Williams plot's rows
  TFigureInput input;

  TComposedFigure() = default;
  TComposedFigure(TComposedFigure&&) = default;
  TComposedFigure& operator=(TComposedFigure&&) = default;
  TComposedFigure(const TComposedFigure&) = delete;
  TComposedFigure& operator=(const TComposedFigure&) = delete;
};

// The figure of a study whose cells kept their rows, under `title`: a panel
// per model, a set of points per set, and the statistics, lines and bands
// of one set's rows: the drawing's set, else each model's first test set
// (its last set when none is a test set). A study of one model without a
// set column is drawn as its pairs alone, named by the header when the
// table has one.
TComposedFigure ComposeStudyFigure(const std::string& title, const TStudyColumns& columns, const TStudy& study,
                                   const TFigureDrawing& drawing);

// The pairs of the study's cell `index` drawn alone, titled "title: model"
// or "title: model / set".
TComposedFigure ComposeCellFigure(const std::string& title, const TStudyColumns& columns, const TStudy& study,
                                  std::size_t index, const TFigureDrawing& drawing);

// One row of a Williams plot: its set ("" without sets), leverage,
// standardised residual and id (empty: never labelled). A row whose
// leverage or residual is undefined (not finite) is left out.
struct TWilliamsRow {
  std::string set;
  double leverage = 0;
  double std_residual = 0;
  std::string id;
};

// One model's rows and its warning leverage h* (none where the leverage
// domain does not apply).
struct TWilliamsModel {
  std::string model;
  std::vector<TWilliamsRow> rows;
  std::optional<double> warning_leverage;
};

// The models of a study's Williams plot, titled `title`, the residuals'
// limit, the name of the expr column and the study's sets in order (their
// colours; a set only rows name comes after them).
struct TWilliamsStudy {
  std::string title;
  std::string expr_name = "expr";
  std::vector<std::string> sets;
  std::vector<TWilliamsModel> models;
  double outlier_limit = 3;
};

// The Williams plot of `study`: a panel per model, a set of points per set
// (every panel on the same sets: the study's, then any other in the order
// its rows first come), the legend
// giving each model's h*; the drawing's kind is taken as Williams.
TComposedFigure ComposeWilliamsFigure(const TWilliamsStudy& study, const TFigureDrawing& drawing);

// The name of the study's set that `label` names, compared as the set
// column's labels are (blanks at either end and case do not matter; a label
// of `lists`' training labels names the training set); none when no set has
// that name.
std::optional<std::string> FigureSetNamed(const TStudy& study, std::string_view label, const TLabelLists& lists);

// Why `label`, given as `option`, names no set of the study: "--figure-set
// 'val' names no set; the sets are training and test".
std::string NoFigureSetText(std::string_view option, std::string_view label, const TStudy& study);

// Sizes the figure: `size` when given, else DefaultFigureExtent of its
// panels, its kind and the format's side.
void SizeFigure(TFigureInput& input, TFigureFormat format, const std::optional<TFigureExtent>& size);

// Bands the mean difference and the limits of agreement of a Bland-Altman
// figure with their intervals at `level`, each panel's over the pairs of the
// set its lines belong to (StatisticsSeries).
void BandAgreement(TFigureInput& input, double level);

// The intervals of the mean difference and of the limits of agreement of the
// pairs at `level`, as the figure bands them; none where undefined.
std::vector<std::pair<double, double>> AgreementBands(std::span<const double> expr, std::span<const double> calc,
                                                      double level);

}  // namespace velmora
