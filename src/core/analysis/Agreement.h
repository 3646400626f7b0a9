#pragma once
// The analysis of one data set as a value: the count, the ranges, whether the
// plot's scaling fails, the four statistics and the point where the window's
// stages would stop. Computed by Analyse (analysis/Analysis.h); every caller
// renders its own output from it.

#include <cstdint>
#include <optional>
#include <string>

#include "exact/ExactStatistics.h"

namespace velmora {

// The window's stages after the data file has been read, in their order.
enum class TStage { FindRanges, DrawPoints, ShowR2, ShowCCC, ShowIIC, ShowRmSquared };

// The stage's name as the code names it ("ShowR2", ...).
const char* StageName(TStage stage);

// Where a stage fails: the stage and the failure's message as raised (the
// error box shows it through ErrorBoxText).
struct TStageFailure {
  TStage stage = TStage::ShowR2;
  std::string message;
  bool operator==(const TStageFailure&) const = default;
};

// The four statistics of one kind of numbers. Empty where the stage that
// computes a value failed or did not run.
struct TStatValues {
  std::optional<double> r;    // Pearson's r
  std::optional<double> r2;   // r·r stored as a double
  std::optional<double> ccc;  // the concordance correlation coefficient
  std::optional<double> iic;
  std::optional<double> rm2_expr_on_calc, rm2_calc_on_expr;
  std::optional<double> rm2;  // the mean of both orientations
  bool operator==(const TStatValues&) const = default;
};

struct TColumnRange {
  double min = 0, max = 0;
  bool operator==(const TColumnRange&) const = default;
};

struct TAgreement {
  std::int32_t n = 0;
  // Each column's smallest and largest value (0 and 0 for no pairs), as the
  // window's notice shows them.
  TColumnRange expr_range, calc_range;
  // Scaling the pairs onto the plot fails (a column of one value): the
  // window's plot stops there, before the statistics.
  std::optional<TStageFailure> plot_failure;
  // The values the window's stages store and its texts show, bit for bit,
  // and the first of those stages that fails.
  TStatValues window;
  std::optional<TStageFailure> statistics_failure;
  // The same statistics as exact values (within an ulp of each formula's
  // value on the input doubles), where they are computed.
  TExactValues exact;

  // Where the window's run after reading stops: the plot's failure, else the
  // statistics'.
  const std::optional<TStageFailure>& Failure() const { return plot_failure ? plot_failure : statistics_failure; }
  bool operator==(const TAgreement&) const = default;
};

}  // namespace velmora
