#pragma once
// A study: one observed column, several prediction columns (models) and,
// optionally, a set label per row; each model is analysed on each set, the
// test sets' reports against the training rows' observed values.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/Analysis.h"
#include "input/StudyColumns.h"
#include "report/Report.h"
#include "resample/Intervals.h"
#include "sets/Labels.h"
#include "study/CrossValidation.h"
#include "study/StudyDomain.h"

namespace velmora {

// One model on one set.
struct TStudyCell {
  std::string model;
  std::size_t model_index = 0;  // the model's column in the study's columns
  // The set's name and role; none without a set column.
  std::optional<std::string> set;
  std::optional<TSetRole> role;
  std::int64_t skipped = 0;  // the set's rows without this model's or the expr value
  // With reports or when asked for, the rows of the pairs analysed (the set's rows with both
  // values, as 0-based record indices, in order).
  std::vector<std::int64_t> rows;
  TAgreement agreement;
  std::optional<TReport> report;
  // With a report, where its largest error lies: the line on which that
  // row's record starts, and its id text with an id column.
  std::optional<std::int64_t> max_error_line;
  std::optional<std::string> max_error_id;
  // With intervals: the bootstrap's and the analytic ones.
  std::optional<TBootstrapIntervals> intervals;
  std::optional<TAgreementIntervals> agreement_intervals;
  // With intervals and several models, on the first cell of each set: the
  // models with a cell there (`compared`, in the columns' order) compared on
  // the set's rows where expr and each of them have a value, and how many of
  // the set's rows that leaves out.
  std::optional<TComparison> comparison;
  std::vector<std::string> compared;
  std::int64_t compared_rows = 0, comparison_left_out = 0;
  // With cross-validated predictions (the columns' `cv`), on the model's
  // training cell: the cross-validated values. A training cell's report
  // decides no criterion; each test cell's Golbraikh–Tropsha criterion also
  // needs the model's q2_cv.
  std::optional<TCrossValidated> cv;
  // With the domain: the set's rows inside, outside and of unknown domain,
  // its outliers and the rows outside.
  std::optional<TCellDomain> domain;
  // Whether the set is a test set restricted to its rows inside the domain,
  // whose rows its test set's cell already counts.
  bool within_domain = false;
};

// A set without rows has no cells; a model without pairs on a set has no
// cell there, and a note says so (AbsentCellNote). A model without pairs on
// any set is the study's problem.
struct TStudy {
  std::vector<TStudyCell> cells;   // by model, then by set
  std::vector<std::string> notes;  // made safe for a terminal
  std::optional<std::string> problem;
  // With the domain: each model's, in the columns' order, and each row's
  // set as an index into `set_names` (−1 for a row in none).
  std::vector<TModelDomain> domains;
  std::vector<std::string> set_names;
  std::vector<std::int32_t> set_of_row;
};

struct TStudyRequest {
  TLabelLists labels;
  bool report = false;
  bool keep_rows = false;  // each cell's rows also without a report
  TNumbers numbers = TNumbers::WindowAndExact;
  // Bootstrap intervals for every cell (with `report`, of the report's
  // values too) and, with several models, their comparison.
  std::optional<TBootstrapOptions> intervals;
  // The observed values of a training set read apart from the table: the
  // reports' (and their intervals') training set when the table has no set
  // column. The caller keeps them alive for the call.
  std::optional<std::span<const double>> training;
  // The applicability domain of each model (with a set column): every test
  // set is followed by its rows inside the domain as a set of its own.
  std::optional<TDomainOptions> domain;
};

// Every model on every set (or on all rows without a set column); a label in
// neither list is the study's problem. Each value is computed once here; the
// outputs render the study.
TStudy RunStudy(const TStudyColumns& columns, const TStudyRequest& request);

// A cell's heading in texts and messages: "pred_RF / test", or the model
// alone, made safe for a terminal.
std::string CellHeading(const TStudyCell& cell);

// The note of a model without pairs on a set: "pred_RF / test not
// analysed: no rows with both an expr and a calc value.", safe for a
// terminal.
std::string AbsentCellNote(const std::string& model, const std::string& set);

// The problem of a model without pairs on any set: "pred_RF: no rows with
// both an expr and a calc value.", safe for a terminal.
std::string NoRowsProblem(const std::string& model);

// Why the figure of every model on every set cannot be drawn: a model
// without a cell on a set ("no figure of every model on every set: " and
// its note).
std::optional<std::string> FigureGap(const TStudy& study);

// The study as a request without the report shows it: no reports, and the
// intervals and comparisons of the window's values alone. A study made for
// a page (which always holds the reports) is shown so by the outputs of a
// call that did not ask for them. Each cell's rows are left out.
TStudy WithoutReport(const TStudy& study);

}  // namespace velmora
