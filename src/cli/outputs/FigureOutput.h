#pragma once
// The --figure output: the figure of a completed run, or of every model and
// set of a study, laid out and drawn by the figure module, written once
// complete.

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Diagnostics.h"
#include "Figure.h"
#include "FigureFormat.h"
#include "RunRecord.h"
#include "RunRequest.h"
#include "study/Study.h"

namespace velmora::cli {

// The figure's input from a completed run's record.
TFigureInput FigureInputOf(const TRunRecord& record, char separator);
// The same of the pairs `expr` and `calc` (which the input points into) of
// `file`, under their columns' names, with the legend of `agreement` after
// the count.
TFigureInput FigureInputOf(const std::string& file, std::span<const double> expr, std::span<const double> calc,
                           const std::optional<std::string>& expr_name, const std::optional<std::string>& calc_name,
                           std::optional<std::int64_t> count, const TAgreement* agreement, char separator);

// A study's figure input and the pairs its spans point into: a panel per
// model, a set of points per set, the statistics of the first test set (of
// all rows without a set column).
struct TStudyFigure {
  std::vector<std::vector<double>> expr, calc;  // per cell
  TFigureInput input;
};
TStudyFigure StudyFigureOf(const TRunRecord& record, const TStudy& study, char separator);
// The same under `title` (the file's name in a run's), of the study's columns.
TStudyFigure StudyFigureOf(const std::string& title, const TStudyColumns& columns, const TStudy& study, char separator);

// Sizes the figure: `size` when given, else the format's side for each
// panel of its grid.
void SizeFigure(TFigureInput& input, TFigureFormat format, const std::optional<TFigureSize>& size);

// The level of the figure's bands: --ci's, when given.
std::optional<double> BandLevel(const TRunRequest& request);

// Bands the mean difference and the limits of agreement of a Bland-Altman
// figure with their intervals at `level`, each panel's over all its pairs.
void BandAgreement(TFigureInput& input, double level);

// Writes the figure of `record` to `target` (its format by the extension);
// false (with the problem reported) when it could not be drawn or written.
// With `band_level` (--ci), a Bland-Altman plot is banded (BandAgreement).
bool SaveFigure(const TRunRecord& record, const TOutputRequest& outputs, char separator,
                std::optional<double> band_level, TDiagnostics& diagnostics);

// The same of a study whose cells all completed (cells with rows).
bool SaveStudyFigure(const TRunRecord& record, const TStudy& study, const TOutputRequest& outputs, char separator,
                     std::optional<double> band_level, TDiagnostics& diagnostics);

// The intervals of the mean difference and of the limits of agreement of
// the pairs at `level`, as the figure bands them; none where undefined.
std::vector<std::pair<double, double>> AgreementBands(std::span<const double> expr, std::span<const double> calc,
                                                      double level);

}  // namespace velmora::cli
