#include "outputs/FigureOutput.h"

#include <algorithm>
#include <cstdlib>

#include "FigureModule.h"
#include "io/ReplaceFile.h"
#include "numeric/Failure.h"
#include "outputs/Texts.h"
#include "report/Report.h"
#include "resample/Intervals.h"

namespace velmora::cli {

void SizeFigure(TFigureInput& input, TFigureFormat format, const std::optional<TFigureSize>& size) {
  const int side = DefaultFigureSide(format);
  const TGrid grid = GridOf(std::max<std::size_t>(1, input.panels.size()));
  const TFigureSize chosen = size.value_or(TFigureSize{side * grid.columns, side * grid.rows});
  input.width = chosen.width;
  input.height = chosen.height;
}

namespace {

bool Write(TFigureInput& input, const std::string& target, const TOutputRequest& outputs, TDiagnostics& diagnostics) {
  const TFigureFormat format = FigureFormatOf(target).value_or(TFigureFormat::Svg);
  SizeFigure(input, format, outputs.figure_size);
  input.kind = outputs.figure_kind;
  const TRendered rendered = RenderFigureInModule(input, format, PdfDate(std::getenv("SOURCE_DATE_EPOCH")));
  if (rendered.problem) {
    diagnostics.Fail(target, ErrorBoxText(*rendered.problem));
    return false;
  }
  if (const int error = ReplaceFile(target, rendered.bytes); error != 0) {
    diagnostics.Fail(target, SystemErrorText(error));
    return false;
  }
  return true;
}

}  // namespace

TFigureInput FigureInputOf(const TRunRecord& record, char separator) {
  const TInputData& data = record.input;
  return FigureInputOf(record.file, record.Expr(), record.Calc(), data.expr_column, data.calc_column,
                       data.count ? std::optional<std::int64_t>(*data.count) : std::nullopt, record.Agreement(),
                       separator);
}

TFigureInput FigureInputOf(const std::string& file, std::span<const double> expr, std::span<const double> calc,
                           const std::optional<std::string>& expr_name, const std::optional<std::string>& calc_name,
                           std::optional<std::int64_t> count, const TAgreement* agreement, char separator) {
  TFigureInput input;
  input.expr = expr;
  input.calc = calc;
  input.title = FigureTitle(file);
  // A table's header names the axes; a pairs file has none.
  if (expr_name) input.expr_title = *expr_name;
  if (calc_name) input.calc_title = *calc_name;
  // The count and the exact statistics, as the JSON line gives them.
  if (agreement) {
    input.legend = StatisticsLegend(count, agreement->exact, separator);
  } else if (count) {
    input.legend = {"n = " + std::to_string(*count)};
  }
  input.rmse = Rmse(expr, calc);
  input.separator = separator;
  return input;
}

TStudyFigure StudyFigureOf(const TRunRecord& record, const TStudy& study, char separator) {
  return StudyFigureOf(FigureTitle(record.file), *record.input.study, study, separator);
}

TStudyFigure StudyFigureOf(const std::string& title, const TStudyColumns& columns, const TStudy& study,
                           char separator) {
  TStudyFigure figure;
  TFigureInput& input = figure.input;
  input.title = title;
  if (columns.expr_name) input.expr_title = *columns.expr_name;
  input.separator = separator;
  figure.expr.reserve(study.cells.size());
  figure.calc.reserve(study.cells.size());
  for (std::size_t i = 0; i < study.cells.size(); ++i) {
    const TStudyCell& cell = study.cells[i];
    const auto model = static_cast<std::size_t>(
        std::find(columns.model_names.begin(), columns.model_names.end(), cell.model) - columns.model_names.begin());
    std::vector<double>& expr = figure.expr.emplace_back();
    std::vector<double>& calc = figure.calc.emplace_back();
    expr.reserve(cell.rows.size());
    calc.reserve(cell.rows.size());
    for (const std::int64_t row : cell.rows) {
      expr.push_back(columns.expr[static_cast<std::size_t>(row)]);
      calc.push_back(columns.models[model][static_cast<std::size_t>(row)]);
    }
    if (input.panels.empty() || input.panels.back().title != cell.model) {
      input.panels.emplace_back();
      input.panels.back().title = cell.model;
      input.panels.back().calc_title = cell.model;
    }
    TFigurePanelInput& panel = input.panels.back();
    panel.series.push_back({cell.set.value_or(""), expr, calc});
    // The statistics of the first test set, else of the only set there is.
    const bool test = !cell.role || *cell.role == TSetRole::Test;
    if (panel.legend.empty() && (test || i + 1 == study.cells.size() || study.cells[i + 1].model != cell.model)) {
      panel.statistics_of = cell.set.value_or("");
      panel.legend = StatisticsLegend(cell.set ? std::nullopt : std::optional<std::int64_t>(cell.agreement.n),
                                      cell.agreement.exact, separator);
      panel.rmse = Rmse(expr, calc);
    }
  }
  // One model: the title heads its one panel, which its name titles
  // on the vertical axis.
  if (input.panels.size() == 1) input.panels[0].title = input.title;
  return figure;
}

std::optional<double> BandLevel(const TRunRequest& request) {
  if (!request.intervals.enabled) return std::nullopt;
  return request.intervals.Options(false).level;
}

std::vector<std::pair<double, double>> AgreementBands(std::span<const double> expr, std::span<const double> calc,
                                                      double level) {
  const TAgreementIntervals intervals = AgreementIntervals(expr, calc, level);
  std::vector<std::pair<double, double>> bands;
  // The mean difference's first, as the figure's lines come.
  for (const std::optional<TBounds>& bounds : {intervals.bias_ci, intervals.loa_upper_ci, intervals.loa_lower_ci}) {
    if (!bounds) return {};
    bands.emplace_back(bounds->lower, bounds->upper);
  }
  return bands;
}

void BandAgreement(TFigureInput& input, double level) {
  if (input.panels.empty()) {
    input.bands = AgreementBands(input.expr, input.calc, level);
    input.band_level = level;
  }
  for (TFigurePanelInput& panel : input.panels) {
    std::vector<double> expr, calc;
    for (const TFigureSeries& series : panel.series) {
      expr.insert(expr.end(), series.expr.begin(), series.expr.end());
      calc.insert(calc.end(), series.calc.begin(), series.calc.end());
    }
    panel.bands = AgreementBands(expr, calc, level);
    panel.band_level = level;
  }
}

bool SaveFigure(const TRunRecord& record, const TOutputRequest& outputs, char separator,
                std::optional<double> band_level, TDiagnostics& diagnostics) {
  TFigureInput input = FigureInputOf(record, separator);
  if (band_level && outputs.figure_kind == TFigureKind::BlandAltman) BandAgreement(input, *band_level);
  return Write(input, *outputs.figure_file, outputs, diagnostics);
}

bool SaveStudyFigure(const TRunRecord& record, const TStudy& study, const TOutputRequest& outputs, char separator,
                     std::optional<double> band_level, TDiagnostics& diagnostics) {
  TStudyFigure figure = StudyFigureOf(record, study, separator);
  if (band_level && outputs.figure_kind == TFigureKind::BlandAltman) BandAgreement(figure.input, *band_level);
  return Write(figure.input, *outputs.figure_file, outputs, diagnostics);
}

}  // namespace velmora::cli
