#include "analysis/Analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "analysis/SettledTexts.h"
#include "analysis/Statistics.h"
#include "input/Ranges.h"
#include "numeric/SideBySide.h"
#include "plot/Plot.h"

namespace velmora {

const char* StageName(TStage stage) {
  switch (stage) {
    case TStage::FindRanges:
      return "FindRanges";
    case TStage::DrawPoints:
      return "DrawPoints";
    case TStage::ShowR2:
      return "ShowR2";
    case TStage::ShowCCC:
      return "ShowCCC";
    case TStage::ShowIIC:
      return "ShowIIC";
    case TStage::ShowRmSquared:
      break;
  }
  return "ShowRmSquared";
}

namespace {

// The exact values first, then the window's rules only where their texts or
// failure could differ from those of the exact values, which stand in
// elsewhere.
void WithSettledTexts(std::span<const double> expr, std::span<const double> calc, const TValueRanges& ranges,
                      TAgreement& agreement) {
  TExactScales scales;
  agreement.exact = ExactStatistics(expr, calc, &scales);
  if (std::optional<std::string> problem = ScalingFailure(expr, calc, ranges)) {
    agreement.plot_failure = TStageFailure{TStage::DrawPoints, std::move(*problem)};
    return;
  }
  const double largest_expr = std::max(std::fabs(ranges.MinExpr), std::fabs(ranges.MaxExpr));
  const double largest_calc = std::max(std::fabs(ranges.MinCalc), std::fabs(ranges.MaxCalc));
  if (TextsSettled(expr.size(), agreement.exact, scales, largest_expr, largest_calc)) {
    agreement.window = ExactStandIns(agreement.exact);
    return;
  }
  TStatisticsOutcome statistics = AnalyseStatistics(expr, calc, &agreement.exact);
  agreement.window = statistics.values;
  agreement.statistics_failure = std::move(statistics.failure);
}

}  // namespace

TAgreement Analyse(std::span<const double> expr, std::span<const double> calc, TNumbers numbers) {
  if (expr.size() != calc.size()) throw std::length_error("the expr and calc columns differ in length");
  if (expr.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw std::length_error("more pairs than an analysis counts");
  }
  TAgreement agreement;
  agreement.n = static_cast<std::int32_t>(expr.size());
  // A fresh data set holds 0 where no pair was read.
  const TRange expr_range = RangeOf(expr.empty() ? 0.0 : expr[0], expr);
  const TRange calc_range = RangeOf(calc.empty() ? 0.0 : calc[0], calc);
  agreement.expr_range = {expr_range.min, expr_range.max};
  agreement.calc_range = {calc_range.min, calc_range.max};
  const TValueRanges ranges{expr_range.min, expr_range.max, calc_range.min, calc_range.max};
  std::optional<std::string> plot_problem;
  TStatisticsOutcome statistics;
  if (numbers == TNumbers::ExactWithTexts) {
    WithSettledTexts(expr, calc, ranges, agreement);
    return agreement;
  }
  const bool with_exact = numbers == TNumbers::WindowAndExact;
  // On a large data set the exact values (which do not depend on where the
  // window's stages stop) are formed beside the window's statistics; those
  // then form them themselves in the rare case that their check needs them.
  const bool beside = with_exact && expr.size() >= kSideBySideFrom;
  const auto window = [&] {
    plot_problem = ScalingFailure(expr, calc, ranges);
    if (!plot_problem) statistics = AnalyseStatistics(expr, calc, with_exact && !beside ? &agreement.exact : nullptr);
  };
  if (beside) {
    SideBySide(
        expr.size(), [&] { agreement.exact = ExactStatistics(expr, calc); }, window);
  } else {
    if (with_exact) agreement.exact = ExactStatistics(expr, calc);
    window();
  }
  if (plot_problem) {
    agreement.plot_failure = TStageFailure{TStage::DrawPoints, std::move(*plot_problem)};
    return agreement;
  }
  agreement.window = statistics.values;
  agreement.statistics_failure = std::move(statistics.failure);
  return agreement;
}

}  // namespace velmora
