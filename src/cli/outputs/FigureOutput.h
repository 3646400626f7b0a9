#pragma once
// The --figure output: the figure of a completed run, or of every model and
// set of a study, composed by the figure library, drawn by its module and
// written once complete.

#include <optional>

#include "Diagnostics.h"
#include "Figure.h"
#include "FigureComposition.h"
#include "RunRecord.h"
#include "RunRequest.h"
#include "study/Study.h"

namespace velmora::cli {

// A completed run's pairs as the figure draws them.
TPairsFigure PairsFigureOf(const TRunRecord& record);

// The figure's input of a completed run, at the default size.
TFigureInput FigureInputOf(const TRunRecord& record, char separator);
// The same of the pairs `expr` and `calc` (which the input points into) of
// `file`, under their columns' names, with the legend of `agreement` after
// the count.
TFigureInput FigureInputOf(const std::string& file, std::span<const double> expr, std::span<const double> calc,
                           const std::optional<std::string>& expr_name, const std::optional<std::string>& calc_name,
                           std::optional<std::int64_t> count, const TAgreement* agreement, char separator);

// The level of the figure's bands: --ci's, when given.
std::optional<double> BandLevel(const TRunRequest& request);

// Writes the figure of `record` to the --figure file (its format by the
// extension); false (with the problem reported) when it could not be drawn
// or written. With `band_level` (--ci), a Bland-Altman plot is banded.
bool SaveFigure(const TRunRecord& record, const TOutputRequest& outputs, char separator,
                std::optional<double> band_level, TDiagnostics& diagnostics);

// The same of a study whose cells all completed (cells with rows), its
// lines those of the --figure-set set; false with the problem reported when
// that label names no set of the study.
bool SaveStudyFigure(const TRunRecord& record, const TStudy& study, const TRunRequest& request,
                     TDiagnostics& diagnostics);

}  // namespace velmora::cli
