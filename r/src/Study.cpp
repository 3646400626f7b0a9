// The one study of an R call: the pairs of velmora_analyse() and
// velmora_report(), or the columns of velmora_evaluate(), run once and held
// behind an external pointer for the values, the long rows and the figure.

#include "Study.h"

#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "Values.h"
#include "numeric/Failure.h"
#include "resample/Intervals.h"

namespace velmora::r {

namespace {

std::vector<double> DoublesOf(const Rcpp::NumericVector& values) { return {values.begin(), values.end()}; }

TStudyPointer Run(std::unique_ptr<TRStudy> held, const TStudyRequest& request) {
  try {
    held->study = RunStudy(held->columns, request);
  } catch (const std::length_error&) {
    Rcpp::stop("more than 2147483647 pairs");
  }
  return TStudyPointer(held.release(), true);
}

std::optional<TBootstrapOptions> IntervalsOf(const Rcpp::Nullable<double>& level, double resamples, double seed,
                                             const std::string& method) {
  if (level.isNull()) return std::nullopt;
  return BootstrapOptionsOf(Rcpp::as<double>(level.get()), resamples, seed, method);
}

}  // namespace

const TStudyCell& CellAt(const TRStudy& held, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= held.study.cells.size()) {
    Rcpp::stop("the study has no cell " + std::to_string(index + 1));
  }
  return held.study.cells[static_cast<std::size_t>(index)];
}

TBootstrapOptions BootstrapOptionsOf(double level, double resamples, double seed, const std::string& method) {
  TBootstrapOptions options;
  if (!(level > 0 && level < 1)) Rcpp::stop("ci is a level between 0 and 1, such as 0.95");
  if (!(resamples >= static_cast<double>(kMinResamples) && resamples <= static_cast<double>(kMaxResamples))) {
    Rcpp::stop("resamples is from " + std::to_string(kMinResamples) + " to " + std::to_string(kMaxResamples));
  }
  if (method == "bca") {
    options.method = TIntervalMethod::Bca;
  } else if (method == "percentile") {
    options.method = TIntervalMethod::Percentile;
  } else {
    Rcpp::stop("method must be \"bca\" or \"percentile\", not \"" + method + "\"");
  }
  options.level = level;
  options.resamples = static_cast<std::int64_t>(resamples);
  options.seed = static_cast<std::uint64_t>(seed);
  options.report = true;
  return options;
}

}  // namespace velmora::r

using velmora::r::TRStudy;
using velmora::r::TStudyPointer;

// The pairs as a study of one model without sets; with `report` its report
// against `train` and, given a level, the intervals.
// [[Rcpp::export(name = ".vm_run_pairs")]]
SEXP VmRunPairs(Rcpp::NumericVector expr, Rcpp::NumericVector calc, Rcpp::Nullable<Rcpp::NumericVector> train,
                bool report, Rcpp::Nullable<double> level, double resamples, double seed, std::string method) {
  auto held = std::make_unique<TRStudy>();
  velmora::TStudyRequest request;
  request.report = report;
  request.intervals = velmora::r::IntervalsOf(level, resamples, seed, method);
  if (train.isNotNull()) {
    held->training = velmora::r::DoublesOf(Rcpp::NumericVector(train.get()));
    request.training = held->training;
  }
  held->columns.expr = velmora::r::DoublesOf(expr);
  held->columns.model_names = {"calc"};
  held->columns.models.push_back(velmora::r::DoublesOf(calc));
  request.keep_rows = true;
  return velmora::r::Run(std::move(held), request);
}

// A study of the columns: `models` a named list of columns (NA where a
// value is missing), `labels` each row's set label or NULL, `lines` and
// `ids` a table's (or empty).
// [[Rcpp::export(name = ".vm_run_study")]]
SEXP VmRunStudy(Rcpp::NumericVector expr, Rcpp::List models, Rcpp::Nullable<Rcpp::CharacterVector> labels,
                std::string set_name, Rcpp::Nullable<Rcpp::CharacterVector> expr_name, Rcpp::NumericVector lines,
                std::vector<std::string> ids, Rcpp::Nullable<Rcpp::CharacterVector> train_labels,
                Rcpp::Nullable<Rcpp::CharacterVector> test_labels, Rcpp::Nullable<double> level, double resamples,
                double seed, std::string method, bool report) {
  auto held = std::make_unique<TRStudy>();
  velmora::TStudyRequest request;
  request.intervals = velmora::r::IntervalsOf(level, resamples, seed, method);
  velmora::TStudyColumns& columns = held->columns;
  columns.expr = velmora::r::DoublesOf(expr);
  if (expr_name.isNotNull()) columns.expr_name = Rcpp::as<std::string>(expr_name.get());
  const Rcpp::CharacterVector names = models.names();
  for (R_xlen_t k = 0; k < models.size(); ++k) {
    columns.model_names.push_back(Rcpp::as<std::string>(names[k]));
    columns.models.push_back(velmora::r::DoublesOf(Rcpp::NumericVector(models[k])));
  }
  // A table's lines and ids, to place each cell's largest error.
  if (lines.size() != 0 && static_cast<std::size_t>(lines.size()) != columns.expr.size())
    Rcpp::stop("one line per row");
  if (!ids.empty() && ids.size() != columns.expr.size()) Rcpp::stop("one id per row");
  for (const double line : lines) columns.lines.push_back(static_cast<std::int64_t>(line));
  columns.ids = std::move(ids);
  if (labels.isNotNull()) {
    columns.set_column = set_name;
    for (const auto& label : Rcpp::as<std::vector<std::string>>(labels.get())) velmora::AddLabel(columns, label);
  }
  const auto fold = [](const Rcpp::Nullable<Rcpp::CharacterVector>& given, std::vector<std::string>& into) {
    if (given.isNull()) return;
    into.clear();
    for (const auto& label : Rcpp::as<std::vector<std::string>>(given.get())) into.push_back(velmora::FoldLabel(label));
  };
  fold(train_labels, request.labels.training);
  fold(test_labels, request.labels.test);
  held->labels = request.labels;
  request.report = report;
  request.keep_rows = true;
  TStudyPointer pointer = velmora::r::Run(std::move(held), request);
  if (pointer->study.problem) Rcpp::stop(velmora::ErrorBoxText(*pointer->study.problem));
  return pointer;
}

// Every cell of the study as a list of its values.
// [[Rcpp::export(name = ".vm_cells")]]
Rcpp::List VmCells(SEXP study) {
  const TStudyPointer held(study);
  Rcpp::List cells;
  for (const velmora::TStudyCell& cell : held->study.cells) cells.push_back(velmora::r::CellList(cell));
  return cells;
}

// The study's notes (models without pairs on a set).
// [[Rcpp::export(name = ".vm_notes")]]
Rcpp::CharacterVector VmNotes(SEXP study) { return Rcpp::wrap(TStudyPointer(study)->study.notes); }
