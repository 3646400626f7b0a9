#pragma once
// A study: one observed column, several prediction columns (models) and,
// optionally, a set label per row; each model is analysed on each set, the
// test sets' reports against the training rows' observed values.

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

namespace velmora {

// One model on one set.
struct TStudyCell {
  std::string model;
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
  // With intervals and several models, on the first model's cell of each
  // set: the models compared on the set's rows where expr and every model
  // have a value, and how many of the set's rows that leaves out.
  std::optional<TComparison> comparison;
  std::int64_t compared_rows = 0, comparison_left_out = 0;
};

struct TStudy {
  std::vector<TStudyCell> cells;  // by model, then by set
  std::optional<std::string> problem;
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
};

// Every model on every set (or on all rows without a set column); a label in
// neither list is the study's problem. Each value is computed once here; the
// outputs render the study.
TStudy RunStudy(const TStudyColumns& columns, const TStudyRequest& request);

// A cell's heading in texts and messages: "pred_RF / test", or the model
// alone, made safe for a terminal.
std::string CellHeading(const TStudyCell& cell);

// The study as a request without the report shows it: no reports, and the
// intervals and comparisons of the window's values alone. A study made for
// a page (which always holds the reports) is shown so by the outputs of a
// call that did not ask for them. Each cell's rows are left out.
TStudy WithoutReport(const TStudy& study);

}  // namespace velmora
