#pragma once
// The external-validation report: error measures, the Q² family, the
// regressions through the origin, rm2 and CCC of the observed (expr) against
// the predicted (calc) values, and the usual acceptance criteria. Pure
// functions over the columns; nothing here fails or touches module state.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace velmora {

// Why a value of the report has none.
enum class TUndefined {
  None,                    // the value is defined
  NoTraining,              // it needs training data and none was given
  NoPairs,                 // the data set is empty
  ObservedConstant,        // the observed values do not vary
  PredictedConstant,       // the calculated values do not vary
  ObservedZero,            // every observed value is 0 (no slope through the origin)
  PredictedZero,           // every calculated value is 0
  NoTrainingValues,        // the training set is empty
  TrainingConstant,        // the training values do not vary
  ObservedAtTrainingMean,  // every observed value equals the training mean
  ZeroR2,                  // r² is 0, so no ratio to it
  TooFewKept,              // fewer than two pairs are left for the spread of the errors
  OutOfRange,              // the value lies beyond the double range
};

// The sentence that says why, for a value undefined because of the data;
// empty for None and NoTraining (an absent training set is no fault).
std::string UndefinedText(TUndefined why);

struct TReportValue {
  std::optional<double> value;
  TUndefined why = TUndefined::None;
};

enum class TMaeJudgement { Good, Moderate, Bad };
const char* MaeJudgementText(TMaeJudgement judgement);  // "good", "moderate", "bad"

// Each criterion: true (met), false (not met) or empty (not decidable).
struct TCriteria {
  std::optional<bool> golbraikh_tropsha, r0_2_difference, rm2, ccc, q2;
  // A training set's criteria: none is decided (kCriteriaNotApplicable).
  bool not_applicable = false;
  // With cross-validated predictions, the training set's q2_cv, which
  // Golbraikh and Tropsha's criterion also needs above 0.5.
  std::optional<TReportValue> q2_cv;
};

// Why a training set's criteria are not decided.
inline constexpr const char* kCriteriaNotApplicable =
    "the external-validation criteria are not applicable: they are decided for test sets only";

// The criteria of a training set: not applicable.
TCriteria NotApplicableCriteria();

// Golbraikh and Tropsha's criterion with its q² condition: also q2_cv > 0.5
// (the training set's cross-validated Q²), in the same three-valued logic.
void AddCrossValidatedQ2(TCriteria& criteria, const TReportValue& q2_cv);

struct TReport {
  std::int64_t n = 0;
  TReportValue rmse, mae, max_abs_error;
  std::optional<std::int64_t> max_abs_error_row;  // 1-based, the first of equal errors
  TReportValue q2_f1, q2_f2, q2_f3;
  TReportValue r2, k, k_prime, r0_2, r0_2_prime;
  TReportValue r2_r0_2_ratio, r2_r0_2_prime_ratio, r0_2_difference;
  TReportValue rm2_expr_on_calc, rm2_calc_on_expr, rm2_average, rm2_delta;
  TReportValue rm2_scaled_expr_on_calc, rm2_scaled_calc_on_expr, rm2_scaled_average, rm2_scaled_delta;
  TReportValue ccc;
  std::optional<TMaeJudgement> mae_judgement;
  TUndefined mae_judgement_why = TUndefined::None;
  TCriteria criteria;
};

// The report of `expr` (observed) against `calc` (predicted, the same count).
// `train` holds the training set's observed values, when there are any. Each
// number is the double nearest to its formula's exact value on the input
// doubles, or a neighbour of it (the MAE judgement and the largest error are
// decided in extended precision).
TReport ExternalValidationReport(std::span<const double> expr, std::span<const double> calc,
                                 std::optional<std::span<const double>> train);

// sqrt(Σ(expr − calc)² / n), exact as the report's; empty for no pairs or
// beyond the double range.
std::optional<double> Rmse(std::span<const double> expr, std::span<const double> calc);

// The criteria decided on the values of `report`, each threshold compared
// exactly with the value as reported (a double).
TCriteria CriteriaOf(const TReport& report);

// The pairs removed before the MAE-based judgement: the 5 % with the largest
// absolute errors, rounded down, so that at least 95 % stay.
std::int64_t SetAsideCount(std::int64_t n);

// One value of the report by name, in the order of the outputs: a count, a
// number, a word, or nothing (with the reason).
struct TReportEntry {
  const char* name;
  std::variant<std::monostate, std::int64_t, double, const char*> value;
  TUndefined why = TUndefined::None;
};
std::vector<TReportEntry> ReportEntries(const TReport& report);

}  // namespace velmora
