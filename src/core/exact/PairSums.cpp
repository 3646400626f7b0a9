#include "exact/PairSums.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "exact/ExactSum.h"
#include "numeric/SideBySide.h"

namespace velmora {

namespace {

// The sums over some of the pairs; x and y keep the pairs with y > x in their
// second banks, which give Σ|x − y| = Σx − Σy + 2·(Σy − Σx over those pairs).
struct TLane {
  TExactSum x, y, xx, yy, xy;
};
struct TPartSums {
  TLane lanes[1];
  std::int64_t above = 0;
};

// The exponents (as TExactSum::TParts gives them) that a block's values span.
struct TExponents {
  int low = 1 << 30, high = -1;
};

void Prepare(TLane& lane, const TExponents& ex, const TExponents& ey, std::uint32_t terms) {
  lane.x.PrepareValues(ex.low, ex.high, terms);
  lane.y.PrepareValues(ey.low, ey.high, terms);
  lane.xx.PrepareProducts(ex.low, ex.high, ex.low, ex.high, terms);
  lane.yy.PrepareProducts(ey.low, ey.high, ey.low, ey.high, terms);
  lane.xy.PrepareProducts(ex.low, ex.high, ey.low, ey.high, terms);
}

// One pair into a lane; returns whether y > x.
[[gnu::always_inline]] inline int AddPair(TLane& lane, double x, double y) {
  const TExactSum::TParts px = TExactSum::PartsOf(x), py = TExactSum::PartsOf(y);
  const int above = y > x;
  lane.x.AddPreparedTo(above, px);
  lane.y.AddPreparedTo(above, py);
  lane.xx.AddProductPrepared(px, px);
  lane.yy.AddProductPrepared(py, py);
  lane.xy.AddProductPrepared(px, py);
  return above;
}

void AddBlock(const double* expr, const double* calc, std::size_t count, TPartSums& out) {
  TExponents ex, ey;
  for (std::size_t i = 0; i < count; ++i) {
    const int e = TExactSum::PartsOf(expr[i]).exponent, f = TExactSum::PartsOf(calc[i]).exponent;
    ex.low = std::min(ex.low, e), ex.high = std::max(ex.high, e);
    ey.low = std::min(ey.low, f), ey.high = std::max(ey.high, f);
  }
  const auto terms = static_cast<std::uint32_t>(count);
  Prepare(out.lanes[0], ex, ey, terms);
  std::int64_t above = 0;
  for (std::size_t i = 0; i < count; ++i) above += AddPair(out.lanes[0], expr[i], calc[i]);
  out.above += above;
}

void AddPairs(std::span<const double> expr, std::span<const double> calc, TPartSums& out) {
  constexpr std::size_t kBlock = 4096;
  for (std::size_t from = 0; from < expr.size(); from += kBlock) {
    AddBlock(expr.data() + from, calc.data() + from, std::min(kBlock, expr.size() - from), out);
  }
}

void AddRead(const TExactSum& part, mpz_t v) {
  TBigInt read;
  part.Read(read.v);
  mpz_add(v, v, read.v);
}

bool AllFinite(std::span<const double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

bool PairSumsOf(std::span<const double> expr, std::span<const double> calc, TPairSums& sums) {
  if (!AllFinite(expr) || !AllFinite(calc)) return false;
  TPartSums parts[2];
  // Exact sums do not depend on the order: a large data set is summed in two
  // halves side by side.
  const std::size_t half = expr.size() >= kSideBySideFrom ? expr.size() / 2 : 0;
  SideBySide(
      expr.size(), [&] { AddPairs(expr.first(half), calc.first(half), parts[0]); },
      [&] { AddPairs(expr.subspan(half), calc.subspan(half), parts[1]); });
  mpz_set_ui(sums.n.v, static_cast<unsigned long>(expr.size()));
  for (const TPartSums& part : parts) {
    for (const TLane& lane : part.lanes) {
      AddRead(lane.x, sums.x.v), AddRead(lane.y, sums.y.v), AddRead(lane.xx, sums.xx.v);
      AddRead(lane.yy, sums.yy.v), AddRead(lane.xy, sums.xy.v);
      TBigInt above_x, above_y;
      lane.x.ReadSecondBank(above_x.v);
      lane.y.ReadSecondBank(above_y.v);
      mpz_sub(above_y.v, above_y.v, above_x.v);
      mpz_addmul_ui(sums.abs.v, above_y.v, 2);
    }
    sums.above += part.above;
  }
  mpz_add(sums.abs.v, sums.abs.v, sums.x.v);
  mpz_sub(sums.abs.v, sums.abs.v, sums.y.v);
  return true;
}

bool ColumnSumsOf(std::span<const double> values, TColumnSums& sums) {
  if (!AllFinite(values)) return false;
  TExactSum v, vv;
  for (const double x : values) {
    const TExactSum::TParts p = TExactSum::PartsOf(x);
    v.Add(p);
    vv.AddProduct(p, p);
  }
  mpz_set_ui(sums.n.v, static_cast<unsigned long>(values.size()));
  v.Read(sums.v.v);
  vv.Read(sums.vv.v);
  return true;
}

void ReadExactly(double x, mpz_t out) {
  TExactSum sum;
  sum.Add(x);
  sum.Read(out);
}

long ToCommonScale(std::initializer_list<std::pair<mpz_ptr, int>> sums) {
  // s ≥ −low for a sum of values, 2s ≥ −low for a sum of products, where
  // 2^low is the sum's lowest set bit.
  long s = 0;
  bool first = true;
  for (const auto& [v, degree] : sums) {
    if (mpz_sgn(v) == 0) continue;
    const long minus = -(static_cast<long>(mpz_scan1(v, 0)) + TExactSum::kLowBit);
    const long wanted = degree == 1 ? minus : minus >= 0 ? (minus + 1) / 2 : -(-minus / 2);
    s = first ? wanted : std::max(s, wanted);
    first = false;
  }
  for (const auto& [v, degree] : sums) {
    const long shift = degree * s + TExactSum::kLowBit;
    if (shift >= 0) {
      mpz_mul_2exp(v, v, static_cast<mp_bitcnt_t>(shift));
    } else {
      mpz_tdiv_q_2exp(v, v, static_cast<mp_bitcnt_t>(-shift));  // exact: the low bits are 0
    }
  }
  return s;
}

}  // namespace velmora
