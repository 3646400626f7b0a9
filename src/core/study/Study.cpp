#include "study/Study.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <span>
#include <vector>

#include "text/TerminalSafe.h"

namespace velmora {

namespace {

// Calls `f` with each row of `set`: rows 0 to `rows` − 1 when the set is
// every row, whose list a study without a set column does not hold.
template <typename F>
void EachRow(const TDataSet& set, bool every_row, std::size_t rows, F f) {
  if (!every_row) {
    for (const std::int64_t row : set.rows) f(row);
    return;
  }
  for (std::size_t row = 0; row < rows; ++row) f(static_cast<std::int64_t>(row));
}

// Where each model's cell on each set lies in the study's cells, if it has
// one: at[model][set].
using TCellPlaces = std::vector<std::vector<std::optional<std::size_t>>>;

// Each set's models with a cell there on the same rows and resamples, into
// the first of those cells (cells run by model, then by set).
void Compare(const TStudyColumns& columns, const std::vector<TDataSet>& sets, const TCellPlaces& at,
             const std::optional<std::span<const double>>& training, const TStudyRequest& request, TStudy& study) {
  for (std::size_t k = 0; k < sets.size(); ++k) {
    const TDataSet& set = sets[k];
    std::vector<std::size_t> present;
    for (std::size_t m = 0; m < at.size(); ++m) {
      if (at[m][k]) present.push_back(m);
    }
    if (present.size() < 2) continue;
    std::vector<double> expr;
    std::vector<std::vector<double>> calcs(present.size());
    std::int64_t left_out = 0;
    EachRow(set, !columns.set_column, columns.expr.size(), [&](std::int64_t row) {
      const auto r = static_cast<std::size_t>(row);
      bool complete = !IsMissing(columns.expr[r]);
      for (std::size_t p = 0; p < present.size() && complete; ++p) complete = !IsMissing(columns.models[present[p]][r]);
      if (!complete) {
        ++left_out;
        return;
      }
      expr.push_back(columns.expr[r]);
      for (std::size_t p = 0; p < present.size(); ++p) calcs[p].push_back(columns.models[present[p]][r]);
    });
    std::vector<std::span<const double>> spans(calcs.begin(), calcs.end());
    TBootstrapOptions options = *request.intervals;
    options.report = request.report;
    const bool against_training = training && set.role == TSetRole::Test;
    TStudyCell& first = study.cells[*at[present.front()][k]];
    first.comparison = CompareModels(expr, spans, against_training ? training : std::nullopt, options);
    first.compared_rows = static_cast<std::int64_t>(expr.size());
    first.comparison_left_out = left_out;
    for (const std::size_t m : present) first.compared.push_back(columns.model_names[m]);
  }
}

// The first model without a row that holds both its and the expr value.
std::optional<std::size_t> ModelWithoutPairs(const TStudyColumns& columns) {
  for (std::size_t m = 0; m < columns.models.size(); ++m) {
    bool any = false;
    for (std::size_t row = 0; row < columns.expr.size() && !any; ++row) {
      any = !IsMissing(columns.expr[row]) && !IsMissing(columns.models[m][row]);
    }
    if (!any) return m;
  }
  return std::nullopt;
}

// The pairs of one model on one set: the columns themselves when the set is
// every row and no value is missing, else the rows with both values copied
// into the buffers (which every cell reuses). Counts the skipped rows and,
// with `keep_rows`, keeps the rows analysed.
struct TCellPairs {
  std::span<const double> expr, calc;
};

TCellPairs PairsOf(const std::vector<double>& all_expr, const std::vector<double>& model, const TDataSet& set,
                   bool every_row, bool keep_rows, std::vector<double>& expr, std::vector<double>& calc,
                   TStudyCell& cell) {
  if (every_row) {
    bool complete = true;
    for (std::size_t row = 0; row < all_expr.size() && complete; ++row) {
      complete = !IsMissing(all_expr[row]) && !IsMissing(model[row]);
    }
    if (complete) {
      if (keep_rows) {
        cell.rows.resize(all_expr.size());
        std::iota(cell.rows.begin(), cell.rows.end(), std::int64_t{0});
      }
      return {all_expr, model};
    }
  }
  expr.clear();
  calc.clear();
  if (keep_rows) cell.rows.reserve(every_row ? all_expr.size() : set.rows.size());
  EachRow(set, every_row, all_expr.size(), [&](std::int64_t row) {
    const auto r = static_cast<std::size_t>(row);
    if (IsMissing(all_expr[r]) || IsMissing(model[r])) {
      ++cell.skipped;
      return;
    }
    expr.push_back(all_expr[r]);
    calc.push_back(model[r]);
    if (keep_rows) cell.rows.push_back(row);
  });
  return {expr, calc};
}

// Each model's cross-validated values on the training set's rows that hold
// an expr and a cross-validated value, for the models with such a column.
std::vector<std::optional<TCrossValidated>> CrossValidation(const TStudyColumns& columns, const TDataSet& training,
                                                            const TStudyRequest& request) {
  std::vector<std::optional<TCrossValidated>> of_model(columns.models.size());
  if (columns.cv.empty() || !columns.set_column) return of_model;
  std::vector<double> expr, predicted;
  std::vector<std::int64_t> rows;
  for (std::size_t m = 0; m < columns.models.size(); ++m) {
    const std::vector<double>& cv = columns.cv[m];
    if (cv.empty()) continue;
    expr.clear(), predicted.clear(), rows.clear();
    for (const std::int64_t row : training.rows) {
      const auto r = static_cast<std::size_t>(row);
      if (IsMissing(columns.expr[r]) || IsMissing(cv[r])) continue;
      expr.push_back(columns.expr[r]);
      predicted.push_back(cv[r]);
      rows.push_back(row);
    }
    of_model[m] = CrossValidatedValues(expr, predicted, request.intervals);
    of_model[m]->column = columns.cv_names[m];
    of_model[m]->rows = rows;
    of_model[m]->predictions = predicted;
  }
  return of_model;
}

// A training cell's criteria are not applicable; a test cell's
// Golbraikh–Tropsha criterion also needs its model's q2_cv.
void ApplyCrossValidation(const std::optional<TCrossValidated>& cv, TStudyCell& cell) {
  if (cell.role == TSetRole::Training) {
    cell.cv = cv;
    if (cell.report) cell.report->criteria = NotApplicableCriteria();
    if (cell.intervals) cell.intervals->holds.clear();
    return;
  }
  if (!cv || !cell.report) return;
  AddCrossValidatedQ2(cell.report->criteria, cv->q2_cv);
  if (cell.intervals) AddCrossValidatedQ2(*cell.intervals, cv->q2_cv);
}

}  // namespace

TStudy RunStudy(const TStudyColumns& columns, const TStudyRequest& request) {
  TStudy study;
  const std::size_t rows = columns.expr.size();
  std::vector<TDataSet> sets;
  if (columns.set_column) {
    TSetSplit split = SplitIntoSets(columns.set_labels, columns.label_of_row, request.labels, *columns.set_column);
    if (split.problem) {
      study.problem = std::move(split.problem);
      return study;
    }
    sets = std::move(split.sets);
  } else {
    // Every row, unlisted: a plain run of complete columns analyses them in
    // place and writes no list of a million row numbers.
    sets.push_back({"", TSetRole::Test, {}});
  }
  // The training set's observed values, for the test sets' reports: the
  // training rows', else those read apart from the table.
  std::vector<double> own_training;
  std::optional<std::span<const double>> training;
  if (columns.set_column) {
    for (const std::int64_t row : sets.front().rows) {
      if (!IsMissing(columns.expr[row])) own_training.push_back(columns.expr[row]);
    }
    training = own_training;
  } else {
    training = request.training;
  }
  const std::vector<std::optional<TCrossValidated>> cv =
      columns.set_column ? CrossValidation(columns, sets.front(), request)
                         : std::vector<std::optional<TCrossValidated>>(columns.models.size());
  const TDataSet training_set = columns.set_column ? sets.front() : TDataSet{};
  // A set without rows (training, when no row has its label) is no cell.
  if (columns.set_column) {
    std::erase_if(sets, [](const TDataSet& set) { return set.rows.empty(); });
  }
  // A model without pairs anywhere gives no values: the study's problem (a
  // run of one model without sets has its reader's).
  if (columns.set_column || columns.models.size() > 1) {
    if (const std::optional<std::size_t> model = ModelWithoutPairs(columns)) {
      study.problem = NoRowsProblem(columns.model_names[*model]);
      return study;
    }
  }
  // Each model's sets: with the domain, each test set followed by its rows
  // inside the model's domain; the comparison takes those inside every
  // model's.
  std::vector<std::vector<TDataSet>> model_sets(columns.models.size(), sets);
  std::vector<bool> within_domain(sets.size(), false);
  if (request.domain && columns.set_column) {
    study.domains = StudyDomains(columns, training_set, *request.domain);
    study.set_of_row.assign(rows, -1);
    for (const TDataSet& set : sets) {
      for (const std::int64_t row : set.rows)
        study.set_of_row[static_cast<std::size_t>(row)] = static_cast<std::int32_t>(study.set_names.size());
      study.set_names.push_back(set.name);
    }
    std::vector<const TModelDomain*> every;
    for (const TModelDomain& domain : study.domains) every.push_back(&domain);
    std::vector<TDataSet> common;
    for (std::size_t m = 0; m < columns.models.size(); ++m) model_sets[m].clear();
    within_domain.clear();
    for (const TDataSet& set : sets) {
      common.push_back(set);
      within_domain.push_back(false);
      for (std::size_t m = 0; m < columns.models.size(); ++m) model_sets[m].push_back(set);
      if (set.role != TSetRole::Test) continue;
      common.push_back(InDomainSet(set, every));
      within_domain.push_back(true);
      for (std::size_t m = 0; m < columns.models.size(); ++m) {
        model_sets[m].push_back(InDomainSet(set, {&study.domains[m]}));
      }
    }
    sets = std::move(common);
  }
  // The pairs of one cell at a time, in buffers that every cell reuses.
  std::vector<double> expr, calc;
  std::size_t largest = 0;
  for (const TDataSet& set : sets) largest = std::max(largest, columns.set_column ? set.rows.size() : rows);
  expr.reserve(largest);
  calc.reserve(largest);
  TCellPlaces at(columns.models.size(), std::vector<std::optional<std::size_t>>(sets.size()));
  for (std::size_t m = 0; m < columns.models.size(); ++m) {
    const std::vector<double>& model = columns.models[m];
    for (std::size_t k = 0; k < sets.size(); ++k) {
      const TDataSet& set = model_sets[m][k];
      TStudyCell cell;
      cell.model = columns.model_names[m];
      cell.model_index = m;
      cell.within_domain = within_domain[k];
      if (columns.set_column) cell.set = set.name, cell.role = set.role;
      const bool keep_rows = request.report || request.keep_rows;
      const TCellPairs pairs = PairsOf(columns.expr, model, set, !columns.set_column, keep_rows, expr, calc, cell);
      if (columns.set_column && pairs.expr.empty()) {
        study.notes.push_back(AbsentCellNote(cell.model, set.name));
        continue;
      }
      at[m][k] = study.cells.size();
      cell.agreement = Analyse(pairs.expr, pairs.calc, request.numbers);
      const auto train = training && set.role == TSetRole::Test ? training : std::nullopt;
      if (request.report) {
        cell.report = ExternalValidationReport(pairs.expr, pairs.calc, train);
        if (const std::optional<std::int64_t> at = cell.report->max_abs_error_row) {
          const auto row = static_cast<std::size_t>(cell.rows[static_cast<std::size_t>(*at - 1)]);
          // A pair that a pairs file does not hold has no line (0).
          if (row < columns.lines.size() && columns.lines[row] > 0) cell.max_error_line = columns.lines[row];
          if (row < columns.ids.size()) cell.max_error_id = columns.ids[row];
        }
      }
      if (request.intervals) {
        TBootstrapOptions options = *request.intervals;
        options.report = request.report;
        cell.intervals = BootstrapIntervals(pairs.expr, pairs.calc, train, options);
        cell.agreement_intervals = AgreementIntervals(pairs.expr, pairs.calc, options.level);
      }
      if (columns.set_column) ApplyCrossValidation(cv[m], cell);
      if (!study.domains.empty()) cell.domain = CellDomain(columns, m, study.domains[m], set);
      study.cells.push_back(std::move(cell));
    }
  }
  if (request.intervals && columns.models.size() > 1) Compare(columns, sets, at, training, request, study);
  return study;
}

std::string CellHeading(const TStudyCell& cell) {
  return TerminalSafe(cell.set ? cell.model + " / " + *cell.set : cell.model);
}

std::string AbsentCellNote(const std::string& model, const std::string& set) {
  return TerminalSafe(model + " / " + set) + " not analysed: " + kNoCompleteRows;
}

std::string NoRowsProblem(const std::string& model) { return TerminalSafe(model) + ": " + kNoCompleteRows; }

std::optional<std::string> FigureGap(const TStudy& study) {
  if (study.notes.empty()) return std::nullopt;
  return "no figure of every model on every set: " + study.notes.front();
}

TStudy WithoutReport(const TStudy& study) {
  TStudy shown;
  shown.problem = study.problem;
  shown.notes = study.notes;
  shown.cells.reserve(study.cells.size());
  for (const TStudyCell& cell : study.cells) {
    TStudyCell& view = shown.cells.emplace_back();
    view.model = cell.model;
    view.model_index = cell.model_index;
    view.set = cell.set;
    view.role = cell.role;
    view.skipped = cell.skipped;
    view.agreement = cell.agreement;
    if (cell.intervals) view.intervals = AgreementOnly(*cell.intervals);
    view.agreement_intervals = cell.agreement_intervals;
    if (cell.comparison) view.comparison = AgreementOnly(*cell.comparison);
    view.compared = cell.compared;
    view.compared_rows = cell.compared_rows;
    view.comparison_left_out = cell.comparison_left_out;
    view.cv = cell.cv;
    view.domain = cell.domain;
    view.within_domain = cell.within_domain;
  }
  shown.domains = study.domains;
  shown.set_names = study.set_names;
  shown.set_of_row = study.set_of_row;
  return shown;
}

}  // namespace velmora
