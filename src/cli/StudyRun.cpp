#include "StudyRun.h"

#include <algorithm>
#include <map>
#include <span>
#include <vector>

#include "TerminalText.h"
#include "numeric/Failure.h"
#include "outputs/CvJson.h"
#include "outputs/DomainJson.h"
#include "outputs/FigureOutput.h"
#include "outputs/IntervalText.h"
#include "outputs/JsonLine.h"
#include "outputs/ReportText.h"
#include "outputs/StudyTable.h"
#include "outputs/TidyTable.h"
#include "text/Ascii.h"

namespace velmora::cli {

namespace {

std::string Rows(std::int64_t count) {
  return std::to_string(count) + (count == 1 ? " row" : " rows") + " without a value skipped";
}

std::vector<std::string> SafeNames(const std::vector<std::string>& names) {
  std::vector<std::string> safe;
  for (const std::string& name : names) safe.push_back(TerminalText(name));
  return safe;
}

const char* RoleName(TSetRole role) { return role == TSetRole::Training ? "training" : "test"; }

TRunValues CellValues(const TRunRecord& record, const TStudyCell& cell, const std::optional<std::string>& report_json,
                      bool report) {
  TRunValues values;
  values.file = record.file;
  values.model = cell.model;
  values.set = cell.set;
  if (cell.role) values.role = RoleName(*cell.role);
  values.format = FormatName(record.format);
  values.workbook = record.format == TInputFormat::Xlsx;
  values.sheet = record.input.sheet;
  values.expr_column = record.input.study->expr_name;
  values.calc_column = cell.model;
  const TAgreement& a = cell.agreement;
  values.n = a.n;
  values.skipped = cell.skipped;
  if (a.n > 0) {
    values.min_expr = a.expr_range.min, values.max_expr = a.expr_range.max;
    values.min_calc = a.calc_range.min, values.max_calc = a.calc_range.max;
  }
  const TExactValues& e = a.exact;
  values.r = e.r, values.r2 = e.r2, values.ccc = e.ccc, values.iic = e.iic;
  values.rm2 = e.rm2, values.rm2_expr_on_calc = e.rm2_expr_on_calc, values.rm2_calc_on_expr = e.rm2_calc_on_expr;
  values.delta_rm2 = e.delta_rm2;
  if (const auto& failure = a.Failure()) values.error = ErrorBoxText(failure->message);
  values.has_report = report;
  values.report = report_json;
  return values;
}

}  // namespace

void WriteStudy(const TRunRecord& record, const TStudy& study, const TRunRequest& request, std::FILE* out,
                TDiagnostics& diagnostics, TTables& tables) {
  if (study.problem) {
    diagnostics.Fail(record.file, ErrorBoxText(*study.problem));
    return;
  }
  if (request.outputs.json) {
    for (const TStudyCell& cell : study.cells) {
      std::optional<std::string> report_json;
      if (cell.report) {
        TLargestErrorPlace place;
        place.line = cell.max_error_line;
        place.with_id = request.input.table.choice.id.has_value();
        place.id = cell.max_error_id;
        report_json = ReportJson(*cell.report, place);
      }
      TRunValues values = CellValues(record, cell, report_json, request.report.enabled);
      if (cell.intervals && cell.agreement_intervals) {
        values.ci = CiJson(*cell.intervals, *cell.agreement_intervals);
        values.agreement = AgreementJson(*cell.agreement_intervals);
      }
      if (cell.comparison) {
        values.comparison =
            ComparisonJson(*cell.comparison, cell.compared, cell.compared_rows, cell.comparison_left_out);
      }
      if (cell.cv) values.cv = CvJson(*cell.cv);
      if (cell.domain && cell.model_index < study.domains.size()) {
        values.domain = DomainJson(study.domains[cell.model_index], *cell.domain);
        values.outliers = OutliersJson(study.domains[cell.model_index], *cell.domain);
      }
      std::fputs(JsonLine(values).c_str(), out);
      std::fputc('\n', out);
    }
  } else if (request.TextsShown()) {
    if (request.intervals.enabled) {
      std::fputs(IntervalHeading(request.intervals.Options(request.report.enabled), request.separator).c_str(), out);
    }
    std::fputs(StudyTableText(study, request.separator).c_str(), out);
    for (const TStudyCell& cell : study.cells) {
      if (!cell.comparison) continue;
      std::fputc('\n', out);
      if (cell.set) std::fprintf(out, "%s: ", TerminalText(*cell.set).c_str());
      std::fputs(ComparisonText(*cell.comparison, SafeNames(cell.compared), cell.compared_rows,
                                cell.comparison_left_out, request.separator)
                     .c_str(),
                 out);
    }
  }
  std::fflush(out);
  // Skipped rows per model, over its sets.
  std::vector<std::pair<std::string, std::int64_t>> skipped;
  for (const TStudyCell& cell : study.cells) {
    if (skipped.empty() || skipped.back().first != cell.model) skipped.emplace_back(cell.model, 0);
    if (!cell.within_domain) skipped.back().second += cell.skipped;
  }
  for (const auto& [model, count] : skipped) {
    if (count != 0) diagnostics.Note(record.file, model + ": " + Rows(count));
  }
  for (const std::string& note : study.notes) diagnostics.Note(record.file, note);
  for (const TStudyCell& cell : study.cells) {
    const std::string heading = CellHeading(cell);
    if (cell.agreement.n == 0) {
      diagnostics.Fail(record.file, heading + ": " + kNoCompleteRows);
      continue;
    }
    if (const auto& failure = cell.agreement.Failure()) {
      diagnostics.Fail(record.file, heading + ": " + ErrorBoxText(failure->message));
    }
    if (cell.intervals) {
      for (const std::string& note : IntervalNotes(*cell.intervals))
        diagnostics.Note(record.file, heading + ": " + note);
    }
    if (cell.cv && cell.cv->intervals) {
      for (const std::string& note : IntervalNotes(*cell.cv->intervals))
        diagnostics.Note(record.file, heading + ": cross-validated values: " + note);
    }
    if (cell.report) {
      if (cell.report->criteria.not_applicable) {
        diagnostics.Note(record.file, heading + ": " + kCriteriaNotApplicable + ".");
      }
      for (const std::string& sentence : UndefinedSentences(*cell.report)) {
        diagnostics.Note(record.file, heading + ": " + sentence);
      }
    }
  }
  // The figure only when every model on every set completed.
  const bool completed = std::all_of(study.cells.begin(), study.cells.end(), [](const TStudyCell& cell) {
    return cell.agreement.n > 0 && !cell.agreement.Failure();
  });
  // The figure takes each cell's pairs by their rows, which the study as run
  // keeps.
  const std::optional<std::string> gap = FigureGap(study);
  if (request.outputs.figure_file && completed && gap) diagnostics.Fail(*request.outputs.figure_file, *gap);
  if (request.outputs.figure_file && completed && !gap) {
    SaveStudyFigure(record, *record.study, request, diagnostics);
  }
  AddTables(record.file, study, request.study, tables);
}

}  // namespace velmora::cli
