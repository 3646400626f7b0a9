// The analysis that runs the window's rules only where their texts could
// differ from the exact values' against the full analysis, on pairs of
// doubles from the bytes: the same texts, failure and exact values. The first
// byte chooses a shape, so that offsets, tiny and huge values and IIC's
// absolute bound come up often.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/Analysis.h"
#include "text/ResultTexts.h"

namespace {

using namespace velmora;

// A value from 8 bytes under one of the shapes.
double Shaped(std::uint64_t bits, unsigned shape) {
  // Four decimals between −5 and 5.
  const double decimals = static_cast<double>(static_cast<std::int64_t>(bits % 100001) - 50000) / 1e4;
  switch (shape % 4) {
    case 0:
      return std::bit_cast<double>(bits);
    case 1:
      return decimals;
    case 2:
      // Near an offset of 3000 or 1e15.
      return ((bits >> 40) & 1 ? 1e15 : 3000.0) + decimals * 1e-3;
    default:
      // Scaled by a power of ten from 1e-180 to 1e180.
      return decimals * std::pow(10.0, static_cast<double>(static_cast<int>((bits >> 48) % 361) - 180));
  }
}

std::vector<std::string> Shown(const TAgreement& a) {
  std::vector<std::string> shown{
      RangeNotice(a.expr_range.min, a.expr_range.max, a.calc_range.min, a.calc_range.max, '.')};
  const TStatValues& v = a.window;
  if (v.r) shown.push_back(R2Text(*v.r, '.'));
  if (v.ccc) shown.push_back(CCCText(*v.ccc, '.'));
  if (v.iic) shown.push_back(IICText(*v.iic, '.'));
  if (v.rm2) shown.push_back(RmSquaredText(*v.rm2_expr_on_calc, *v.rm2_calc_on_expr, '.'));
  if (a.Failure()) shown.push_back(StageName(a.Failure()->stage) + std::string(": ") + a.Failure()->message);
  return shown;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const unsigned shape = data[0];
  std::vector<double> expr, calc;
  for (std::size_t i = 0; 1 + 16 * (i + 1) <= size; ++i) {
    std::uint64_t a, b;
    std::memcpy(&a, data + 1 + 16 * i, 8);
    std::memcpy(&b, data + 9 + 16 * i, 8);
    const double x = Shaped(a, shape);
    if (!std::isfinite(x)) continue;
    // calc near expr now and then, so that IIC's sides and the lines fit.
    const double y = (shape >> 2) % 2 ? x + Shaped(b, shape >> 4) * 1e-6 : Shaped(b, shape >> 4);
    if (!std::isfinite(y)) continue;
    expr.push_back(x);
    calc.push_back(y);
  }
  const TAgreement full = Analyse(expr, calc, TNumbers::WindowAndExact);
  const TAgreement fast = Analyse(expr, calc, TNumbers::ExactWithTexts);
  if (Shown(fast) != Shown(full) || !(fast.exact == full.exact)) {
    for (const std::string& line : Shown(full)) std::fprintf(stderr, "  full | %s\n", line.c_str());
    for (const std::string& line : Shown(fast)) std::fprintf(stderr, "  fast | %s\n", line.c_str());
    std::abort();
  }
  return 0;
}
