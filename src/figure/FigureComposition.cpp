// The composition of a figure's input: which pairs each panel and set
// draws, which set its legend and lines describe, how large the figure is
// and where a Bland-Altman plot's bands lie.

#include "FigureComposition.h"

#include <algorithm>
#include <cmath>

#include "report/Report.h"
#include "resample/Intervals.h"
#include "text/TerminalSafe.h"

namespace velmora {

namespace {

// The cells of each model: cells run by model, then by set, every model on
// the same sets.
std::size_t CellsPerModel(const TStudyColumns& columns, const TStudy& study) {
  return columns.models.empty() ? 0 : study.cells.size() / columns.models.size();
}

// The pairs of cell `index` in `figure`'s own vectors.
void AddCellPairs(TComposedFigure& figure, const TStudyColumns& columns, const TStudy& study, std::size_t index) {
  const TStudyCell& cell = study.cells[index];
  const std::vector<double>& model = columns.models[cell.model_index];
  std::vector<double>& expr = figure.expr.emplace_back();
  std::vector<double>& calc = figure.calc.emplace_back();
  expr.reserve(cell.rows.size());
  calc.reserve(cell.rows.size());
  for (const std::int64_t row : cell.rows) {
    expr.push_back(columns.expr[static_cast<std::size_t>(row)]);
    calc.push_back(model[static_cast<std::size_t>(row)]);
  }
}

// Cell `index` drawn alone under `title`, its axes named `calc_name` and the
// study's expr name.
TComposedFigure AloneFigure(std::string title, const std::optional<std::string>& calc_name,
                            const TStudyColumns& columns, const TStudy& study, std::size_t index,
                            const TFigureDrawing& drawing) {
  TComposedFigure figure;
  AddCellPairs(figure, columns, study, index);
  const TStudyCell& cell = study.cells[index];
  figure.input = ComposePairsFigure({std::move(title), figure.expr[0], figure.calc[0], columns.expr_name, calc_name,
                                     cell.agreement.n, cell.agreement.exact},
                                    drawing);
  return figure;
}

// Whether a panel's statistics are those of `cell`, the first of its model's
// cells that is not `last`: the drawing's set, else the first test set,
// else the last set there is.
bool ShowsStatistics(const TStudyCell& cell, const TFigureDrawing& drawing, bool last) {
  if (drawing.statistics_set) return cell.set == drawing.statistics_set;
  return !cell.role || *cell.role == TSetRole::Test || last;
}

// The study's set names, each once, in the order of its cells.
std::vector<std::string> SetNames(const TStudy& study) {
  std::vector<std::string> names;
  for (const TStudyCell& cell : study.cells) {
    if (cell.set && std::find(names.begin(), names.end(), *cell.set) == names.end()) names.push_back(*cell.set);
  }
  return names;
}

// Applies the drawing's titles, kind, size and bands to a composed input.
void Finish(TFigureInput& input, const TFigureDrawing& drawing) {
  if (drawing.title) {
    input.title = *drawing.title;
    if (input.panels.size() == 1) input.panels[0].title = input.title;
  }
  if (drawing.expr_title) input.expr_title = *drawing.expr_title;
  if (drawing.calc_title) {
    input.calc_title = *drawing.calc_title;
    for (TFigurePanelInput& panel : input.panels) panel.calc_title = *drawing.calc_title;
  }
  input.separator = drawing.separator;
  input.kind = drawing.kind;
  if (drawing.band_level && drawing.kind == TFigureKind::BlandAltman) BandAgreement(input, *drawing.band_level);
  SizeFigure(input, drawing.format, drawing.size);
}

}  // namespace

TFigureInput ComposePairsFigure(const TPairsFigure& pairs, const TFigureDrawing& drawing) {
  TFigureInput input;
  input.expr = pairs.expr;
  input.calc = pairs.calc;
  input.title = pairs.title;
  // A table's header names the axes; a pairs file has none.
  if (pairs.expr_name) input.expr_title = *pairs.expr_name;
  if (pairs.calc_name) input.calc_title = *pairs.calc_name;
  // The count and the exact statistics, as the JSON line gives them.
  if (pairs.exact) {
    input.legend = StatisticsLegend(pairs.count, *pairs.exact, drawing.separator);
  } else if (pairs.count) {
    input.legend = {"n = " + std::to_string(*pairs.count)};
  }
  input.rmse = Rmse(pairs.expr, pairs.calc);
  Finish(input, drawing);
  return input;
}

TComposedFigure ComposeStudyFigure(const std::string& title, const TStudyColumns& columns, const TStudy& study,
                                   const TFigureDrawing& drawing) {
  if (columns.models.size() == 1 && !columns.set_column && study.cells.size() == 1) {
    // A table without a header names its model by a column number, which
    // the figure of a plain run does not show.
    const std::optional<std::string> calc_name =
        columns.expr_name ? std::optional<std::string>(columns.model_names[0]) : std::nullopt;
    return AloneFigure(title, calc_name, columns, study, 0, drawing);
  }
  TComposedFigure figure;
  TFigureInput& input = figure.input;
  input.title = title;
  if (columns.expr_name) input.expr_title = *columns.expr_name;
  const std::size_t per_model = CellsPerModel(columns, study);
  figure.expr.reserve(study.cells.size());
  figure.calc.reserve(study.cells.size());
  for (std::size_t i = 0; i < study.cells.size(); ++i) {
    const TStudyCell& cell = study.cells[i];
    AddCellPairs(figure, columns, study, i);
    const std::vector<double>& expr = figure.expr.back();
    const std::vector<double>& calc = figure.calc.back();
    if (i % per_model == 0) {
      input.panels.emplace_back();
      input.panels.back().title = cell.model;
      input.panels.back().calc_title = cell.model;
    }
    TFigurePanelInput& panel = input.panels.back();
    panel.series.push_back({cell.set.value_or(""), expr, calc});
    if (panel.legend.empty() && ShowsStatistics(cell, drawing, (i + 1) % per_model == 0)) {
      panel.statistics_of = cell.set.value_or("");
      panel.legend = StatisticsLegend(cell.set ? std::nullopt : std::optional<std::int64_t>(cell.agreement.n),
                                      cell.agreement.exact, drawing.separator);
      panel.rmse = Rmse(expr, calc);
    }
  }
  // One model: the title heads its one panel, which its name titles on the
  // vertical axis.
  if (input.panels.size() == 1) input.panels[0].title = input.title;
  Finish(input, drawing);
  return figure;
}

TComposedFigure ComposeCellFigure(const std::string& title, const TStudyColumns& columns, const TStudy& study,
                                  std::size_t index, const TFigureDrawing& drawing) {
  const TStudyCell& cell = study.cells[index];
  return AloneFigure(title + ": " + cell.model + (cell.set ? " / " + *cell.set : ""), cell.model, columns, study, index,
                     drawing);
}

TComposedFigure ComposeWilliamsFigure(const TWilliamsStudy& study, const TFigureDrawing& drawing) {
  std::vector<std::string> sets = study.sets;
  for (const TWilliamsModel& model : study.models) {
    for (const TWilliamsRow& row : model.rows) {
      if (std::find(sets.begin(), sets.end(), row.set) == sets.end()) sets.push_back(row.set);
    }
  }
  if (sets.empty()) sets.emplace_back();
  TComposedFigure figure;
  const std::size_t series = study.models.size() * sets.size();
  figure.expr.reserve(series);
  figure.calc.reserve(series);
  figure.ids.reserve(series);
  TFigureInput& input = figure.input;
  input.title = study.title;
  input.expr_title = study.expr_name;
  for (const TWilliamsModel& model : study.models) {
    TFigurePanelInput& panel = input.panels.emplace_back();
    panel.title = model.model;
    panel.calc_title = model.model;
    panel.warning_leverage = model.warning_leverage;
    panel.outlier_limit = study.outlier_limit;
    panel.legend = {model.warning_leverage ? "h* = " + LegendNumber(*model.warning_leverage, drawing.separator)
                                           : "h* not applicable"};
    for (const std::string& set : sets) {
      std::vector<double>& leverage = figure.expr.emplace_back();
      std::vector<double>& residual = figure.calc.emplace_back();
      std::vector<std::string>& ids = figure.ids.emplace_back();
      for (const TWilliamsRow& row : model.rows) {
        if (row.set != set || !std::isfinite(row.leverage) || !std::isfinite(row.std_residual)) continue;
        leverage.push_back(row.leverage);
        residual.push_back(row.std_residual);
        ids.push_back(row.id);
      }
      panel.series.push_back({set, leverage, residual, ids});
    }
  }
  if (input.panels.size() == 1) input.panels[0].title = input.title;
  TFigureDrawing williams = drawing;
  williams.kind = TFigureKind::Williams;
  Finish(input, williams);
  return figure;
}

std::optional<std::string> FigureSetNamed(const TStudy& study, std::string_view label, const TLabelLists& lists) {
  const std::string folded = FoldLabel(label);
  const bool training = std::find(lists.training.begin(), lists.training.end(), folded) != lists.training.end();
  for (const TStudyCell& cell : study.cells) {
    if (!cell.set) continue;
    if (*cell.set == folded || (training && cell.role == TSetRole::Training)) return *cell.set;
  }
  return std::nullopt;
}

std::string NoFigureSetText(std::string_view option, std::string_view label, const TStudy& study) {
  // Names from the file and the command line, quoted safely for a terminal.
  const std::vector<std::string> names = SetNames(study);
  const std::string named = std::string(option) + " '" + TerminalSafe(label) + "' names no set";
  if (names.empty()) return named + ": the table has no sets";
  std::string sets;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) sets += i + 1 == names.size() ? " and " : ", ";
    sets += TerminalSafe(names[i]);
  }
  return named + "; the sets are " + sets;
}

void SizeFigure(TFigureInput& input, TFigureFormat format, const std::optional<TFigureExtent>& size) {
  const auto [width, height] = DefaultFigureExtent(input.panels.size(), input.kind, DefaultFigureSide(format));
  const TFigureExtent chosen = size.value_or(TFigureExtent{width, height});
  input.width = chosen.width;
  input.height = chosen.height;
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
    for (const TFigureSeries& series : StatisticsSeries(panel)) {
      expr.insert(expr.end(), series.expr.begin(), series.expr.end());
      calc.insert(calc.end(), series.calc.begin(), series.calc.end());
    }
    panel.bands = AgreementBands(expr, calc, level);
    panel.band_level = level;
  }
}

}  // namespace velmora
