#include "Values.h"

#include <optional>
#include <string>
#include <variant>

#include "numeric/Failure.h"
#include "report/Report.h"

namespace velmora::r {

namespace {

double Number(const std::optional<double>& value) { return value ? *value : NA_REAL; }
int Logical(const std::optional<bool>& value) { return value ? static_cast<int>(*value) : NA_LOGICAL; }
SEXP Text(const std::optional<std::string>& text) {
  return text ? Rcpp::CharacterVector::create(*text) : Rcpp::CharacterVector::create(NA_STRING);
}
Rcpp::NumericVector Bounds(const std::optional<TBounds>& bounds) {
  return bounds ? Rcpp::NumericVector::create(bounds->lower, bounds->upper)
                : Rcpp::NumericVector::create(NA_REAL, NA_REAL);
}

// The reason a report value has none, as the page words it on a study's
// training set.
std::string Reason(TUndefined why, bool training_set) {
  if (why == TUndefined::NoTraining && training_set) return "a value of the test sets, measured against this set";
  if (why == TUndefined::NoTraining) return "it needs the training set's observed values, and none were given";
  return UndefinedText(why);
}

Rcpp::List AgreementList(const TAgreement& a) {
  const TExactValues& e = a.exact;
  const bool ranged = a.n > 0;
  const TStatValues& w = a.window;
  Rcpp::List values = Rcpp::List::create(
      Rcpp::Named("n") = a.n, Rcpp::Named("min_expr") = ranged ? a.expr_range.min : NA_REAL,
      Rcpp::Named("max_expr") = ranged ? a.expr_range.max : NA_REAL,
      Rcpp::Named("min_calc") = ranged ? a.calc_range.min : NA_REAL,
      Rcpp::Named("max_calc") = ranged ? a.calc_range.max : NA_REAL, Rcpp::Named("r") = Number(e.r),
      Rcpp::Named("r2") = Number(e.r2), Rcpp::Named("ccc") = Number(e.ccc), Rcpp::Named("iic") = Number(e.iic),
      Rcpp::Named("rm2") = Number(e.rm2), Rcpp::Named("rm2_expr_on_calc") = Number(e.rm2_expr_on_calc),
      Rcpp::Named("rm2_calc_on_expr") = Number(e.rm2_calc_on_expr), Rcpp::Named("delta_rm2") = Number(e.delta_rm2));
  // The stored values the window's texts show (rm2's pair only where its stage ran).
  values.push_back(Rcpp::NumericVector::create(Number(w.r), Number(w.ccc), Number(w.iic),
                                               w.rm2 ? Number(w.rm2_expr_on_calc) : NA_REAL,
                                               w.rm2 ? Number(w.rm2_calc_on_expr) : NA_REAL),
                   "window");
  const std::optional<TStageFailure>& failure = a.Failure();
  values.push_back(Text(failure ? std::optional<std::string>(StageName(failure->stage)) : std::nullopt), "stage");
  values.push_back(Text(failure ? std::optional<std::string>(ErrorBoxText(failure->message)) : std::nullopt),
                   "message");
  return values;
}

Rcpp::List ReportList(const TReport& report, bool training_set) {
  Rcpp::List values;
  Rcpp::CharacterVector whys;
  Rcpp::CharacterVector why_names;
  for (const TReportEntry& entry : ReportEntries(report)) {
    if (const auto* count = std::get_if<std::int64_t>(&entry.value)) {
      values.push_back(static_cast<double>(*count), entry.name);
    } else if (const auto* number = std::get_if<double>(&entry.value)) {
      values.push_back(*number, entry.name);
    } else if (const auto* word = std::get_if<const char*>(&entry.value)) {
      values.push_back(std::string(*word), entry.name);
    } else {
      values.push_back(NA_REAL, entry.name);
      whys.push_back(Reason(entry.why, training_set));
      why_names.push_back(entry.name);
    }
  }
  whys.names() = why_names;
  const TCriteria& c = report.criteria;
  const Rcpp::LogicalVector criteria = Rcpp::LogicalVector::create(
      Rcpp::Named("golbraikh_tropsha") = Logical(c.golbraikh_tropsha),
      Rcpp::Named("r0_2_difference") = Logical(c.r0_2_difference), Rcpp::Named("rm2") = Logical(c.rm2),
      Rcpp::Named("ccc") = Logical(c.ccc), Rcpp::Named("q2") = Logical(c.q2));
  return Rcpp::List::create(Rcpp::Named("values") = values, Rcpp::Named("why") = whys,
                            Rcpp::Named("criteria") = criteria);
}

Rcpp::List IntervalsList(const TBootstrapIntervals& intervals) {
  const std::size_t count = intervals.values.size();
  Rcpp::CharacterVector names(count), whys(count);
  Rcpp::NumericVector values(count), lower(count), upper(count);
  Rcpp::LogicalVector fallback(count);
  for (std::size_t i = 0; i < count; ++i) {
    const TValueInterval& v = intervals.values[i];
    names[i] = v.name;
    values[i] = Number(v.value);
    lower[i] = v.bounds ? v.bounds->lower : NA_REAL;
    upper[i] = v.bounds ? v.bounds->upper : NA_REAL;
    whys[i] = v.bounds ? NA_STRING : Rcpp::String(v.why);
    fallback[i] = v.percentile_fallback;
  }
  Rcpp::NumericVector shares;
  Rcpp::CharacterVector share_names;
  for (const TCriterionShare& holds : intervals.holds) {
    shares.push_back(Number(holds.share));
    share_names.push_back(holds.name);
  }
  shares.names() = share_names;
  const Rcpp::DataFrame table =
      Rcpp::DataFrame::create(Rcpp::Named("name") = names, Rcpp::Named("value") = values, Rcpp::Named("lower") = lower,
                              Rcpp::Named("upper") = upper, Rcpp::Named("why") = whys,
                              Rcpp::Named("percentile_fallback") = fallback, Rcpp::Named("stringsAsFactors") = false);
  return Rcpp::List::create(Rcpp::Named("level") = intervals.options.level,
                            Rcpp::Named("method") = std::string(IntervalMethodName(intervals.options.method)),
                            Rcpp::Named("resamples") = static_cast<double>(intervals.options.resamples),
                            Rcpp::Named("seed") = static_cast<double>(intervals.options.seed),
                            Rcpp::Named("why") = Text(intervals.why), Rcpp::Named("values") = table,
                            Rcpp::Named("criteria_shares") = shares);
}

Rcpp::List AnalyticList(const TAgreementIntervals& a) {
  return Rcpp::List::create(
      Rcpp::Named("why") = Text(a.why), Rcpp::Named("r_fisher") = Bounds(a.r_fisher),
      Rcpp::Named("r2_fisher") = Bounds(a.r2_fisher), Rcpp::Named("ccc_lin") = Bounds(a.ccc_lin),
      Rcpp::Named("bias") = Number(a.bias), Rcpp::Named("sd") = Number(a.sd), Rcpp::Named("loa") = Bounds(a.loa),
      Rcpp::Named("bias_ci") = Bounds(a.bias_ci), Rcpp::Named("loa_lower_ci") = Bounds(a.loa_lower_ci),
      Rcpp::Named("loa_upper_ci") = Bounds(a.loa_upper_ci), Rcpp::Named("c_b") = Number(a.c_b),
      Rcpp::Named("location_shift") = Number(a.location_shift), Rcpp::Named("scale_shift") = Number(a.scale_shift));
}

// The comparison: each model after the first with its differences from it.
Rcpp::List ComparisonList(const TStudyCell& cell) {
  const TComparison& comparison = *cell.comparison;
  Rcpp::List models;
  for (std::size_t m = 0; m < comparison.models.size(); ++m) {
    const TModelComparison& model = comparison.models[m];
    const std::size_t count = model.differences.size();
    Rcpp::CharacterVector names(count), whys(count);
    Rcpp::NumericVector difference(count), lower(count), upper(count), better(count);
    for (std::size_t i = 0; i < count; ++i) {
      const TValueDifference& d = model.differences[i];
      names[i] = d.name;
      difference[i] = Number(d.difference);
      lower[i] = d.bounds ? d.bounds->lower : NA_REAL;
      upper[i] = d.bounds ? d.bounds->upper : NA_REAL;
      whys[i] = d.bounds ? NA_STRING : Rcpp::String(d.why);
      better[i] = Number(d.better);
    }
    models.push_back(Rcpp::List::create(
        Rcpp::Named("model") = m < cell.compared.size() ? cell.compared[m] : std::string(),
        Rcpp::Named("best_rmse") = Number(model.best_rmse), Rcpp::Named("best_ccc") = Number(model.best_ccc),
        Rcpp::Named("differences") = Rcpp::DataFrame::create(
            Rcpp::Named("name") = names, Rcpp::Named("difference") = difference, Rcpp::Named("lower") = lower,
            Rcpp::Named("upper") = upper, Rcpp::Named("why") = whys, Rcpp::Named("better") = better,
            Rcpp::Named("stringsAsFactors") = false)));
  }
  return Rcpp::List::create(
      Rcpp::Named("why") = Text(comparison.why), Rcpp::Named("rows") = static_cast<double>(cell.compared_rows),
      Rcpp::Named("left_out") = static_cast<double>(cell.comparison_left_out), Rcpp::Named("models") = models);
}

}  // namespace

Rcpp::List CellList(const TStudyCell& cell) {
  Rcpp::List values;
  values.push_back(cell.model, "model");
  values.push_back(Text(cell.set), "set");
  values.push_back(Text(cell.role ? std::optional<std::string>(*cell.role == TSetRole::Training ? "training" : "test")
                                  : std::nullopt),
                   "role");
  values.push_back(static_cast<double>(cell.skipped), "skipped");
  values.push_back(AgreementList(cell.agreement), "agreement");
  const bool training = cell.role == TSetRole::Training;
  values.push_back(cell.report ? SEXP(ReportList(*cell.report, training)) : R_NilValue, "report");
  values.push_back(cell.max_error_line ? static_cast<double>(*cell.max_error_line) : NA_REAL, "max_abs_error_line");
  values.push_back(Text(cell.max_error_id), "max_abs_error_id");
  values.push_back(cell.intervals ? SEXP(IntervalsList(*cell.intervals)) : R_NilValue, "ci");
  values.push_back(cell.agreement_intervals ? SEXP(AnalyticList(*cell.agreement_intervals)) : R_NilValue, "analytic");
  values.push_back(cell.comparison ? SEXP(ComparisonList(cell)) : R_NilValue, "comparison");
  return values;
}

}  // namespace velmora::r
