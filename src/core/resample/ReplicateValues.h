#pragma once
// One replicate's values from its sums: the window's R2, CCC, IIC and rm2,
// Pearson's r, and every real-valued value of the external-validation report,
// in extended precision. A bootstrap or jackknife replicate adds up the sums
// of its pairs (with repeats) and calls ValuesOfSums; the exact point values
// stay with report/ and exact/.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "report/Report.h"

namespace velmora {

// The values a replicate gives, in the order of the outputs.
enum class TValueId : std::uint8_t {
  R,
  R2,
  Ccc,
  Iic,
  Rm2,
  // The report's values beyond the window's.
  Rmse,
  Mae,
  MaxAbsError,
  Q2F1,
  Q2F2,
  Q2F3,
  K,
  KPrime,
  R02,
  R02Prime,
  R2R02Ratio,
  R2R02PrimeRatio,
  R02Difference,
  Rm2ExprOnCalc,
  Rm2CalcOnExpr,
  Rm2Average,
  Rm2Delta,
  Rm2ScaledExprOnCalc,
  Rm2ScaledCalcOnExpr,
  Rm2ScaledAverage,
  Rm2ScaledDelta,
};
inline constexpr std::size_t kValueCount = 26;
inline constexpr std::size_t kWindowValueCount = 5;  // r, r2, ccc, iic, rm2

// The value's name as the JSON and the report name it ("ccc", "q2_f1", ...).
const char* ValueName(TValueId id);

// The exact point values of the report and the window's statistics, in the
// order of TValueId; empty where undefined.
using TPointValues = std::array<std::optional<double>, kValueCount>;
TPointValues ExactPointValues(std::span<const double> expr, std::span<const double> calc,
                              std::optional<std::span<const double>> train);

// The criteria of the report, in its order.
inline constexpr std::size_t kCriterionCount = 5;
const char* CriterionName(std::size_t index);  // "golbraikh_tropsha", ..., "q2"

// What stays fixed across replicates: the centres the sums are taken about
// (the columns' means, which keeps the variances free of cancellation) and
// the training set's terms.
struct TFixedTerms {
  long double expr_centre = 0, calc_centre = 0;
  // The centres as the doubles the pairs are taken about, and the power of
  // two the deviations are scaled by (0 unless the data lie near the ends
  // of the double range).
  double expr_pivot = 0, calc_pivot = 0;
  int scale = 0;
  // The data's offset is large against their spread (or they are scaled):
  // every replicate takes the forms that stay exact under an offset.
  bool offset = false;
  bool train = false;                              // a training set was given
  bool train_values = false;                       // and it holds values
  long double train_mean = 0, train_variance = 0;  // the variance with n
  long double train_low = 0;
  bool train_constant = false;
  // expr_pivot − the training mean, to extended precision (no rounding of
  // the mean to the format first).
  long double pivot_from_train_mean = 0;
};

TFixedTerms FixedTermsOf(std::span<const double> expr, std::span<const double> calc,
                         std::optional<std::span<const double>> train);

// The sums of one replicate about the pivots: x = expr − pivot, y = calc −
// pivot, d = calc − expr (each times 2^scale), and the extremes of the raw
// columns.
struct TReplicateSums {
  long double n = 0, x = 0, y = 0, xx = 0, yy = 0, xy = 0, d = 0, dd = 0, a = 0;
  std::int64_t above = 0;  // pairs with calc > expr
  double min_x = 0, max_x = 0, min_y = 0, max_y = 0, max_a = 0;
};

// Adds the pairs at `indices` (each index counted as often as it occurs).
void AddPairs(std::span<const double> expr, std::span<const double> calc, const TFixedTerms& fixed,
              std::span<const std::uint32_t> indices, TReplicateSums& sums);

// Takes pair i out of sums that hold it (for the jackknife).
void RemovePair(std::span<const double> expr, std::span<const double> calc, const TFixedTerms& fixed, std::size_t i,
                TReplicateSums& sums);

using TReplicateRow = std::array<double, kValueCount>;

// How near ValuesOfSums holds each value to its resample's exact value
// (relative above 1).
inline constexpr double kReplicateAccuracy = 1e-10;

// The values of a replicate: NaN where a value is undefined (a column that
// does not vary, a zero denominator). Returns false when a bound on the
// rounding errors cannot show that every value lies within kReplicateAccuracy
// (relative above 1) of the resample's exact value, or that each criterion decided on
// the values is the exact report's: the caller then takes ExactRow.
bool ValuesOfSums(const TReplicateSums& sums, const TFixedTerms& fixed, TReplicateRow& values);

// The exact values of the pairs at `indices` (a resample materialised), NaN
// where undefined.
void ExactRow(std::span<const double> expr, std::span<const double> calc, std::optional<std::span<const double>> train,
              std::span<const std::uint32_t> indices, TReplicateRow& values);

// Each criterion decided on a replicate's values: 1 holds, 0 fails, −1 not
// decidable.
std::array<std::int8_t, kCriterionCount> CriteriaOfValues(const TReplicateRow& values, bool train);

}  // namespace velmora
