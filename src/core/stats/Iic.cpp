#include "stats/Iic.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "numeric/Checked.h"

namespace velmora {

namespace {

// The smaller mean divided by the larger; 1 when both are negligible.
double Balance(double mean_plus, double mean_minus) {
  if (std::fabs(static_cast<Ext>(mean_plus)) < kIicEpsilon && std::fabs(static_cast<Ext>(mean_minus)) < kIicEpsilon) {
    return 1.0;
  }
  return Store(mean_plus > mean_minus ? Div(mean_minus, mean_plus) : Div(mean_plus, mean_minus));
}

}  // namespace

double IIC(std::span<const double> expr, std::span<const double> calc, double r) {
  double sum_plus = 0, sum_minus = 0;
  std::int32_t count_plus = 0, count_minus = 0;
  for (std::size_t i = 0; i < expr.size(); ++i) {
    const double d = Store(static_cast<Ext>(calc[i]) - expr[i]);
    if (d > 0) {
      sum_plus = Accumulate(sum_plus, d);
      ++count_plus;
    } else {  // a zero residual counts on the minus side
      sum_minus = Accumulate(sum_minus, -static_cast<Ext>(d));
      ++count_minus;
    }
  }
  return IicOf(sum_plus, count_plus, sum_minus, count_minus, r);
}

double IicOf(double sum_plus, std::int32_t count_plus, double sum_minus, std::int32_t count_minus, double r) {
  // An empty side gets a mean of 0; both counters move so that the sides are
  // treated alike.
  if (count_plus == 0 || count_minus == 0) {
    ++count_plus;
    ++count_minus;
  }
  const double mean_plus = Store(Div(sum_plus, count_plus));
  const double mean_minus = Store(Div(sum_minus, count_minus));
  return Store(static_cast<Ext>(r) * Balance(mean_plus, mean_minus));
}

}  // namespace velmora
