#include "analysis/SettledTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "numeric/Checked.h"
#include "stats/Correlation.h"
#include "stats/ExactCheck.h"
#include "stats/Iic.h"
#include "text/NumberText.h"
#include "text/ResultTexts.h"

// The bounds below are taken generously; each holds however the rules round.
// With u the extended type's unit roundoff and the spreads S = Σ(x − x̄)²:
// - r: the raw-sum r is kept only within 1e-9 of the centred r; the centred
//   r's extended sums about a centre t·M from the exact mean (|t| ≤ (n+2)u)
//   lose at most 4(n+4)u·(1 + n·t²·M²/S) of each spread, so r moves by at
//   most about that much again.
// - CCC and both rm2: the stages keep the rule's value only within 1e-9
//   (relative above 1) of the exact one, else the exact one.
// - IIC: r times the ratio of the sides' means, each summed from stored
//   residuals in doubles (a relative (n+1)·2^-53 each).
// A text is settled when both ends of its value's interval show the same
// text: the texts round monotonically, so every value between does too.

namespace velmora {

namespace {

constexpr Ext kUnit = 0x1p-64L;                         // extended
constexpr Ext kDoubleUnit = 0x1p-53L * (1 + 0x1p-10L);  // a double stored from an extended result
constexpr Ext kLargestSpread = 1e12L;                   // n·M² / S at most
constexpr Ext kSmallestMagnitude = 1e-100L, kLargestSquares = 1e300L;
constexpr Ext kLargestRm2 = 1e6L;
constexpr int kDecimals = 4;

std::string TextOf(Ext value) { return FormatResult(value, kDecimals, '.'); }

bool SameText(Ext lo, Ext hi) { return TextOf(lo) == TextOf(hi); }

// The distance from its exact value that a checked CCC or rm2 keeps.
Ext CheckedDistance(double exact) {
  const Ext size = std::fabs(static_cast<Ext>(exact));
  return kExactTolerance * 1.01L * std::max<Ext>(1, size) + 0x1p-50L * size;
}

bool Finite(const std::optional<double>& v) { return v && std::isfinite(*v); }

// The bound on the centred r's distance from the exact r.
Ext CentredDistance(Ext n, Ext r, Ext largest_expr, Ext largest_calc, Ext expr_spread, Ext calc_spread) {
  const Ext shift = (n + 2) * kUnit * 1.01L;
  const Ext rho_a = n * (shift * largest_expr) * (shift * largest_expr) / expr_spread;
  const Ext rho_b = n * (shift * largest_calc) * (shift * largest_calc) / calc_spread;
  const Ext base = 4 * (n + 4) * kUnit * 1.02L;
  const Ext alpha = base * (1 + rho_a), beta = base * (1 + rho_b);
  return (base * std::sqrt((1 + rho_a) * (1 + rho_b)) + (alpha + beta) * 0.5L * 1.01L * std::fabs(r) + 8 * kUnit) *
             1.02L +
         0x1p-53L;
}

// The window's literal rules cannot fail on these data: every sum lies far
// inside the double range, no spread vanishes or underflows.
bool RulesCannotFail(Ext n, Ext largest_expr, Ext largest_calc, const TExactScales& scales) {
  const Ext largest = std::max(largest_expr, largest_calc);
  if (!(std::min(largest_expr, largest_calc) >= kSmallestMagnitude) || !(n * largest * largest <= kLargestSquares)) {
    return false;
  }
  if (!(scales.expr_spread > 0) || !(scales.calc_spread > 0)) return false;
  return n * largest_expr * largest_expr / scales.expr_spread <= kLargestSpread &&
         n * largest_calc * largest_calc / scales.calc_spread <= kLargestSpread;
}

// IIC's rule takes the same branch on the stored means as on the exact ones,
// each mean within a relative `error` of its exact value.
std::optional<bool> SurelyBalanced(const TExactScales& scales, Ext error) {
  const auto surely_above = [&](Ext mean) { return mean * (1 - error) >= kIicEpsilon; };
  const auto surely_below = [&](Ext mean) { return mean * (1 + error) < kIicEpsilon; };
  if (surely_above(scales.mean_plus) || surely_above(scales.mean_minus)) return false;
  if (surely_below(scales.mean_plus) && surely_below(scales.mean_minus)) return true;
  return std::nullopt;
}

}  // namespace

bool TextsSettled(std::size_t count, const TExactValues& exact, const TExactScales& scales, double largest_expr,
                  double largest_calc) {
  if (count < 2 || count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return false;
  if (!Finite(exact.r) || !Finite(exact.ccc) || !Finite(exact.iic) || !Finite(exact.rm2_expr_on_calc) ||
      !Finite(exact.rm2_calc_on_expr)) {
    return false;
  }
  if (!(std::fabs(*exact.rm2_expr_on_calc) <= kLargestRm2) || !(std::fabs(*exact.rm2_calc_on_expr) <= kLargestRm2)) {
    return false;
  }
  const Ext n = static_cast<Ext>(count);
  const Ext ma = std::fabs(static_cast<Ext>(largest_expr)), mb = std::fabs(static_cast<Ext>(largest_calc));
  if (!RulesCannotFail(n, ma, mb, scales)) return false;

  // R2: r·r of any r within the distance.
  const Ext r = *exact.r;
  const Ext r_distance = kRawRTolerance * (1 + 0x1p-60L) +
                         CentredDistance(n, r, ma, mb, scales.expr_spread, scales.calc_spread) + 0x1p-51L;
  const Ext r_lo = std::max<Ext>(0, std::fabs(r) - r_distance), r_hi = std::fabs(r) + r_distance;
  if (!SameText(r_lo * r_lo, r_hi * r_hi)) return false;

  const Ext ccc = *exact.ccc, ccc_distance = CheckedDistance(*exact.ccc);
  if (!SameText(ccc - ccc_distance, ccc + ccc_distance)) return false;

  const Ext mean_error = ((n + 1) * 1.01L + 3) * kDoubleUnit * 1.01L + 0x1p-51L;
  const std::optional<bool> balanced = SurelyBalanced(scales, mean_error);
  if (!balanced) return false;
  const Ext iic = *exact.iic;
  const Ext balance_error = *balanced ? 0 : 4 * mean_error;
  const Ext iic_distance = r_distance * 1.01L + std::fabs(iic) * (balance_error * 1.01L + 0x1p-50L);
  if (!SameText(iic - iic_distance, iic + iic_distance)) return false;

  const Ext a = *exact.rm2_expr_on_calc, b = *exact.rm2_calc_on_expr;
  const Ext da = CheckedDistance(*exact.rm2_expr_on_calc), db = CheckedDistance(*exact.rm2_calc_on_expr);
  return SameText((a - da + (b - db)) * 0.5L, (a + da + (b + db)) * 0.5L);
}

TStatValues ExactStandIns(const TExactValues& exact) {
  TStatValues values;
  values.r = exact.r;
  values.r2 = static_cast<double>(static_cast<Ext>(*exact.r) * *exact.r);
  values.ccc = exact.ccc;
  values.iic = exact.iic;
  values.rm2_expr_on_calc = exact.rm2_expr_on_calc;
  values.rm2_calc_on_expr = exact.rm2_calc_on_expr;
  values.rm2 = static_cast<double>(MeanOfBoth(*exact.rm2_expr_on_calc, *exact.rm2_calc_on_expr));
  return values;
}

}  // namespace velmora
