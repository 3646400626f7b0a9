#include "stats/Correlation.h"

#include <cmath>
#include <cstddef>
#include <optional>

#include "numeric/Checked.h"

namespace velmora {

TRawSums RawSums(std::span<const double> expr, std::span<const double> calc) {
  // Raw sums, each rounded to a double after every addition.
  double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
  for (std::size_t i = 0; i < expr.size(); ++i) {
    const Ext a = expr[i], b = calc[i];
    sa = Accumulate(sa, a);
    sb = Accumulate(sb, b);
    saa = Accumulate(saa, a * a);
    sbb = Accumulate(sbb, b * b);
    sab = Accumulate(sab, a * b);
  }
  return RawSumsOf(static_cast<Ext>(expr.size()), sa, sb, saa, sbb, sab);
}

TRawSums RawSumsOf(Ext n, double sa, double sb, double saa, double sbb, double sab) {
  // DA and DB stay in extended precision; with N·SAA at most about 1e316
  // neither they nor their product can leave the extended range.
  return {n * sab - static_cast<Ext>(sa) * sb, n * saa - static_cast<Ext>(sa) * sa,
          n * sbb - static_cast<Ext>(sb) * sb};
}

bool RawRDefined(const TRawSums& sums) {
  // The conditions under which Sqrt, Div and Store below succeed.
  const Ext product = sums.da * sums.db;
  if (!(product > 0)) return false;
  return std::isfinite(static_cast<double>(sums.numerator / std::sqrt(product)));
}

double RawR(const TRawSums& sums) { return Store(Div(sums.numerator, Sqrt(sums.da * sums.db))); }

double RawR(std::span<const double> expr, std::span<const double> calc) { return RawR(RawSums(expr, calc)); }

std::optional<double> CentredR(std::span<const double> expr, std::span<const double> calc) {
  const std::size_t count = expr.size();
  if (count == 0) return std::nullopt;
  bool expr_varies = false, calc_varies = false;
  for (std::size_t i = 1; i < count; ++i) {
    expr_varies = expr_varies || expr[i] != expr[0];
    calc_varies = calc_varies || calc[i] != calc[0];
  }
  if (!expr_varies || !calc_varies) return std::nullopt;
  // Finite doubles keep every sum and product below far inside the extended
  // range, so none of them can fail.
  const Ext n = static_cast<Ext>(count);
  Ext sa = 0, sb = 0;
  for (std::size_t i = 0; i < count; ++i) {
    sa += expr[i];
    sb += calc[i];
  }
  const Ext mean_a = sa / n, mean_b = sb / n;
  // Corrected two-pass sums: the sums of the deviations themselves remove
  // what the rounding of the means left in the sums of their products.
  Ext da = 0, db = 0, sxx = 0, syy = 0, sxy = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Ext a = expr[i] - mean_a, b = calc[i] - mean_b;
    da += a;
    db += b;
    sxx += a * a;
    syy += b * b;
    sxy += a * b;
  }
  return CentredROf(n, da, db, sxx, syy, sxy);
}

std::optional<double> CentredROf(Ext n, Ext da, Ext db, Ext sxx, Ext syy, Ext sxy) {
  sxx -= da * da / n;
  syy -= db * db / n;
  sxy -= da * db / n;
  const Ext product = sxx * syy;
  if (!(product > 0)) return std::nullopt;
  return Store(Div(sxy, Sqrt(product)));
}

double ChosenR(const TRawSums& sums, const std::optional<double>& centred) {
  if (!centred) return RawR(sums);
  if (!RawRDefined(sums)) return *centred;
  const double raw = RawR(sums);
  if (std::fabs(static_cast<Ext>(raw) - *centred) > kRawRTolerance) return *centred;
  return raw;
}

TR2Result R2(std::span<const double> expr, std::span<const double> calc) {
  const TRawSums sums = RawSums(expr, calc);
  const double r = ChosenR(sums, CentredR(expr, calc));
  return {r, static_cast<Ext>(r) * r};
}

double CCC(std::span<const double> expr, std::span<const double> calc) {
  const Ext n = static_cast<Ext>(expr.size());
  double sa = 0, sb = 0;
  for (std::size_t i = 0; i < expr.size(); ++i) {
    sa = Accumulate(sa, expr[i]);
    sb = Accumulate(sb, calc[i]);
  }
  const double mean_a = Store(Div(sa, n));
  const double mean_b = Store(Div(sb, n));
  double sxx = 0, syy = 0, sxy = 0;
  for (std::size_t i = 0; i < expr.size(); ++i) {
    const Ext da = static_cast<Ext>(expr[i]) - mean_a;
    const Ext db = static_cast<Ext>(calc[i]) - mean_b;
    sxx = Accumulate(sxx, da * da);
    syy = Accumulate(syy, db * db);
    sxy = Accumulate(sxy, da * db);
  }
  return CCCOf(n, mean_a, mean_b, sxx, syy, sxy);
}

double CCCOf(Ext n, double mean_a, double mean_b, double sxx, double syy, double sxy) {
  const Ext shift = static_cast<Ext>(mean_a) - mean_b;
  return Store(Div(2 * static_cast<Ext>(sxy), n * (shift * shift) + (static_cast<Ext>(sxx) + syy)));
}

}  // namespace velmora
