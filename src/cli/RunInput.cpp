// Reads one input and runs its study: a file of pairs or a table of one
// model without sets is a study of one model, so that every output renders
// the same value.

#include "RunInput.h"

#include <new>
#include <utility>

#include "input/ReadInput.h"
#include "numeric/Failure.h"
#include "numeric/SideBySide.h"

namespace velmora::cli {

namespace {

// A table read as a study that holds one model and no set column keeps the
// rows with both values, as a table of two columns is read; the rest are
// skipped rows. False when no row is left.
bool KeepCompleteRows(TInputData& data, bool keep_lines, bool header) {
  TStudyColumns& columns = *data.study;
  TStudyColumns kept;
  kept.expr_name = columns.expr_name;
  kept.model_names = {header ? columns.model_names[0] : "calc"};
  kept.models.resize(1);
  std::int64_t skipped = 0;
  for (std::size_t row = 0; row < columns.expr.size(); ++row) {
    if (IsMissing(columns.expr[row]) || IsMissing(columns.models[0][row])) {
      ++skipped;
      continue;
    }
    kept.expr.push_back(columns.expr[row]);
    kept.models[0].push_back(columns.models[0][row]);
    if (keep_lines) kept.lines.push_back(columns.lines[row]);
    if (row < columns.ids.size()) kept.ids.push_back(columns.ids[row]);
  }
  data.count = static_cast<std::int32_t>(kept.expr.size());
  data.skipped = skipped;
  data.expr_column = columns.expr_name;
  if (header) data.calc_column = columns.model_names[0];
  columns = std::move(kept);
  return !(columns.expr.empty() && skipped > 0);
}

// The pairs of a file read as two columns, as the one model of a study.
TStudyColumns ColumnsOfPairs(TInputData& data) {
  TStudyColumns columns;
  columns.expr = std::move(data.expr);
  columns.expr_name = data.expr_column;
  columns.model_names = {data.calc_column.value_or("calc")};
  columns.models.push_back(std::move(data.calc));
  columns.lines = std::move(data.lines);
  columns.ids = std::move(data.ids);
  data.expr.clear();
  data.calc.clear();
  return columns;
}

}  // namespace

TStudyRequest StudyRequestOf(const TRunRequest& request, std::optional<std::span<const double>> training) {
  const bool html = request.outputs.html_file.has_value();
  TStudyRequest study;
  if (request.study.train_labels) study.labels.training = *request.study.train_labels;
  if (request.study.test_labels) study.labels.test = *request.study.test_labels;
  study.report = request.report.enabled || html;
  if (request.intervals.enabled) study.intervals = request.intervals.Options(study.report);
  // The figures take each cell's pairs by their rows.
  study.keep_rows = html || request.outputs.figure_file.has_value();
  study.training = training;
  if (request.domain.Asked()) study.domain = request.domain.Options(request.intervals.threads.value_or(0));
  return study;
}

TRunRecord RunInput(const std::string& file, const TRunRequest& request, const TStudyRequest& study_request) {
  const bool html = request.outputs.html_file.has_value();
  TRunRecord record;
  record.file = file;
  record.format = FormatOf(request, file);
  // The report (the page's too) gives the line of its largest error: the
  // reader keeps each pair's line only then. The page names each input's
  // bytes by their digest.
  TReadOptions table = request.input.table;
  table.choice.keep_lines = request.report.enabled || html;
  const TStudyTableRequest study_table{request.study.calc, request.study.set, request.study.cv,
                                       request.domain.descriptors, request.domain.leverage};
  const bool as_study = request.study.Asked() && record.format != TInputFormat::Pairs;
  record.input =
      ReadInput(file, record.format, table, request.input.max_pairs, as_study ? &study_table : nullptr, html);
  TInputData& data = record.input;
  if (!data.loaded) {
    record.problem = data.problem;
    return record;
  }
  if (!data.study) {
    data.study = ColumnsOfPairs(data);
  } else if (!record.IsStudyTable() && !KeepCompleteRows(data, table.choice.keep_lines, table.syntax.header)) {
    record.problem = ErrorBoxText(kNoCompleteRows);
    data.loaded = false;
    return record;
  }
  // A table of a header alone has no row to analyse either, and says so in
  // the same words.
  if (record.format != TInputFormat::Pairs && !record.IsStudyTable() && data.study->expr.empty()) {
    record.problem = ErrorBoxText(kNoCompleteRows);
    data.loaded = false;
    data.count.reset();
    return record;
  }
  // The outputs show the exact values and the window's texts, never the
  // window's stored bits: the window's rules run only where their texts or
  // failure could differ from the exact values'. Only the JSON line, the
  // tables, the page and the figure's legend show the exact values (a study
  // table's text too); without them a short file's literal statistics cost
  // less than its exact sums.
  TStudyRequest run = study_request;
  const bool exact = request.outputs.json || request.study.table_file || request.study.wide_file || html ||
                     request.outputs.figure_file || record.IsStudyTable();
  const bool short_file = data.study->expr.size() < kSideBySideFrom;
  run.numbers = exact || !short_file ? TNumbers::ExactWithTexts : TNumbers::Window;
  try {
    record.study = RunStudy(*data.study, run);
  } catch (const std::bad_alloc&) {
    record.study.reset();
    record.problem = ErrorBoxText(kOutOfMemory);
    return record;
  }
  if (!record.IsStudyTable() && record.study->cells.size() == 1) {
    // The rows the reader of a table of two columns skipped are the cell's.
    TStudyCell& cell = record.study->cells.front();
    cell.skipped += data.skipped.value_or(0);
    if (const std::optional<TStageFailure>& failure = cell.agreement.Failure()) {
      record.problem = ErrorBoxText(failure->message);
    }
  }
  return record;
}

}  // namespace velmora::cli
