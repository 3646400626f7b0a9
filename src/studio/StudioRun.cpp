// Reads the chosen file as the companion reads a study table (or a pairs
// file as one model) and runs its study once.

#include "StudioRun.h"

#include <new>
#include <utility>

#include "numeric/Failure.h"

namespace velmora::studio {

namespace {

// The pairs of a pairs file as the one model of a study.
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

TLabelLists LabelsOf(const TStudioChoice& choice) {
  TLabelLists labels;
  if (choice.train_labels) labels.training = *choice.train_labels;
  if (choice.test_labels) labels.test = *choice.test_labels;
  return labels;
}

}  // namespace

TStudyRequest StudyRequestOf(const TStudioChoice& choice) {
  TStudyRequest request;
  request.labels = LabelsOf(choice);
  request.report = true;
  request.keep_rows = true;
  request.numbers = TNumbers::WindowAndExact;
  if (choice.intervals) {
    TBootstrapOptions options;
    if (choice.level) options.level = *choice.level;
    if (choice.resamples) options.resamples = *choice.resamples;
    if (choice.seed) options.seed = *choice.seed;
    if (choice.method) options.method = *choice.method;
    options.report = true;
    request.intervals = options;
  }
  return request;
}

TStudioRun RunStudio(const TStudioChoice& choice, char separator) {
  TStudioRun run;
  run.choice = choice;
  run.separator = separator;
  const TInputFormat format = choice.Format();
  TReadOptions table = choice.table;
  table.choice.keep_lines = true;  // the report places its largest error
  if (format != TInputFormat::Pairs && !choice.ColumnsChosen()) {
    run.problem = "choose the expr column and at least one model before the run.";
    return run;
  }
  const TStudyTableRequest study_table{choice.calc, choice.set};
  const bool as_study = format != TInputFormat::Pairs;
  run.input = ReadInput(choice.file, format, table, choice.max_pairs, as_study ? &study_table : nullptr, true);
  TInputData& data = run.input;
  if (!data.loaded) {
    run.problem = data.problem.value_or("the input could not be read");
    return run;
  }
  if (!data.study) data.study = ColumnsOfPairs(data);
  try {
    run.study = RunStudy(*data.study, StudyRequestOf(choice));
  } catch (const std::bad_alloc&) {
    run.study.reset();
    run.problem = ErrorBoxText(kOutOfMemory);
    return run;
  }
  if (run.study->problem) run.problem = ErrorBoxText(*run.study->problem);
  return run;
}

}  // namespace velmora::studio
