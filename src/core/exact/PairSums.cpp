#include "exact/PairSums.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "exact/ExactSum.h"
#include "numeric/SideBySide.h"

namespace velmora {

namespace {

// The sums over some of the pairs. Most pairs of a block are summed as
// integers in registers (TFastSums) and added to these once per block; the
// rest go into the bins one by one, where x and y keep the pairs with y > x
// in their second banks. With `gap`, the fast pairs' Σ(y − x) over y > x,
// Σ|x − y| = Σx − Σy + 2·(gap + Σy − Σx over the binned pairs with y > x).
struct TPartSums {
  TExactSum x, y, xx, yy, xy, gap;
  std::int64_t above = 0;
};

// The exponents (as TExactSum::TParts gives them) that a block's values span.
struct TExponents {
  int low = 1 << 30, high = -1;
};

// A zero's parts at the exponent `low`, whose bins the block prepared: it
// adds nothing there.
[[gnu::always_inline]] inline TExactSum::TParts PartsAt(double x, int low) {
  TExactSum::TParts p = TExactSum::PartsOf(x);
  if (p.mantissa == 0) p.exponent = low;
  return p;
}

// One pair into the bins, a zero value at the lowest exponent of its
// column's block; returns whether y > x.
[[gnu::always_inline]] inline int AddPair(TPartSums& sums, double x, double y, int low_x, int low_y) {
  const TExactSum::TParts px = PartsAt(x, low_x), py = PartsAt(y, low_y);
  const int above = y > x;
  sums.x.AddPreparedTo(above, px);
  sums.y.AddPreparedTo(above, py);
  sums.xx.AddProductPrepared(px, px);
  sums.yy.AddProductPrepared(py, py);
  sums.xy.AddProductPrepared(px, py);
  return above;
}

// The exponents (as TParts gives them) of the values at `slow`, zeros left
// out (all zeros give that of 1); false when one is not finite.
bool ExponentsOf(const double* values, const std::uint16_t* slow, std::size_t count, TExponents& range) {
  int low = 0x7ff, high = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(values[slow[k]]) << 1;  // the sign dropped
    if (bits == 0) continue;
    const int e = static_cast<int>(bits >> 53);
    low = std::min(low, e), high = std::max(high, e);
  }
  if (high == 0 && low == 0x7ff) low = high = 1023;
  range = {std::max(low, 1), std::max(high, 1)};
  return high != 0x7ff;
}

// The biased exponent of a block's largest value in size (0x7ff when one is
// not finite).
int LargestExponentOf(const double* expr, const double* calc, std::size_t count) {
  std::uint64_t largest = 0;
  for (std::size_t i = 0; i < count; ++i) {
    largest = std::max(largest, std::bit_cast<std::uint64_t>(expr[i]) << 1);
    largest = std::max(largest, std::bit_cast<std::uint64_t>(calc[i]) << 1);
  }
  return static_cast<int>(largest >> 53);
}

// Most pairs of a block are summed as integers: each value scaled by
// 2^(1075 − anchor) ≥ 1, exactly, to a signed integer V below 2^59 in size,
// x = V·2^(anchor − 1075), where the anchor lies kFastSpan powers below the
// block's largest exponent. Over kBlock pairs no sum can leave its 128
// bits: |V·W| < 2^118, and 2^118·2^9 = 2^127. A pair with a value that
// scales to no integer (one too small for the block, or −0) is summed in
// the bins instead.
constexpr int kFastSpan = 6;
constexpr std::size_t kBlock = 512;
// Sixteen values below 2^59 in size, and sixteen differences of two, keep
// to 64 bits.
constexpr std::size_t kRun = 16;
// The anchors whose scale is a double of at least 1, so that scaling is
// exact and a scaled value that is an integer is the value.
constexpr int kLowestAnchor = 52, kHighestAnchor = 1075;
constexpr std::size_t kFewestFast = 64;
static_assert(2 * kHighestAnchor <= TExactSum::kHighestProductMultiple);

struct TFastSums {
  __int128 x = 0, y = 0, xx = 0, yy = 0, xy = 0, gap = 0;
  std::int64_t above = 0;
};

// `value`·scale as an integer, and all ones, or 0 and 0 when it is none.
[[gnu::always_inline]] inline std::int64_t Scaled(double value, double scale, std::int64_t& fast) {
  const double scaled = value * scale;
  const auto v = static_cast<std::int64_t>(scaled);
  fast = -static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(static_cast<double>(v)) ==
                                    std::bit_cast<std::uint64_t>(scaled));
  return v;
}

// Sums the fast pairs into `sums` and lists the others in `slow`; returns
// how many those are. The values are scaled in one loop and their products
// summed in a second, so that each loop's sums stay in registers.
std::size_t AddFast(const double* expr, const double* calc, std::size_t count, int anchor, TFastSums& sums,
                    std::uint16_t* slow) {
  const double scale = std::bit_cast<double>(static_cast<std::uint64_t>(1075 - anchor + 1023) << 52);
  std::int64_t vs[kBlock], ws[kBlock];
  TFastSums f;
  std::size_t slow_count = 0;
  for (std::size_t from = 0; from < count; from += kRun) {
    const std::size_t to = std::min(count, from + kRun);
    std::int64_t x = 0, y = 0, above = 0;
    std::uint64_t gap = 0;
    for (std::size_t i = from; i < to; ++i) {
      std::int64_t fast_x, fast_y;
      std::int64_t v = Scaled(expr[i], scale, fast_x), w = Scaled(calc[i], scale, fast_y);
      const std::int64_t both = fast_x & fast_y;
      v &= both, w &= both;
      vs[i] = v, ws[i] = w;
      x += v, y += w;
      const std::int64_t d = w - v;
      const std::int64_t up = d > 0;
      gap += static_cast<std::uint64_t>(d & -up);
      above += up;
      slow[slow_count] = static_cast<std::uint16_t>(i);
      slow_count += both == 0;
    }
    f.x += x, f.y += y, f.gap += gap, f.above += above;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const std::int64_t v = vs[i], w = ws[i];
    f.xx += static_cast<__int128>(v) * v;
    f.yy += static_cast<__int128>(w) * w;
    f.xy += static_cast<__int128>(v) * w;
  }
  sums = f;
  return slow_count;
}

// False when a value is not finite; the sums are then incomplete.
bool AddBlock(const double* expr, const double* calc, std::size_t count, TPartSums& out) {
  std::uint16_t slow[kBlock];
  std::size_t slow_count = count;
  const int largest = LargestExponentOf(expr, calc, count);
  if (largest == 0x7ff) return false;
  const int anchor = std::max(largest, 1) - kFastSpan;
  // A few pairs are binned one by one: the block's sums would widen each
  // sum's bins by 64 powers, whose reading costs more than the pairs.
  if (count >= kFewestFast && anchor >= kLowestAnchor && anchor <= kHighestAnchor) {
    TFastSums f;
    slow_count = AddFast(expr, calc, count, anchor, f, slow);
    out.x.AddValueMultiple(anchor, f.x);
    out.y.AddValueMultiple(anchor, f.y);
    out.gap.AddValueMultiple(anchor, f.gap);
    out.xx.AddProductMultiple(2 * anchor, f.xx);
    out.yy.AddProductMultiple(2 * anchor, f.yy);
    out.xy.AddProductMultiple(2 * anchor, f.xy);
    out.above += f.above;
  } else {
    for (std::size_t i = 0; i < count; ++i) slow[i] = static_cast<std::uint16_t>(i);
  }
  if (slow_count == 0) return true;
  TExponents ex, ey;
  if (!ExponentsOf(expr, slow, slow_count, ex) || !ExponentsOf(calc, slow, slow_count, ey)) return false;
  const auto terms = static_cast<std::uint32_t>(slow_count);
  out.x.PrepareValues(ex.low, ex.high, terms);
  out.y.PrepareValues(ey.low, ey.high, terms);
  out.xx.PrepareProducts(ex.low, ex.high, ex.low, ex.high, terms);
  out.yy.PrepareProducts(ey.low, ey.high, ey.low, ey.high, terms);
  out.xy.PrepareProducts(ex.low, ex.high, ey.low, ey.high, terms);
  std::int64_t above = 0;
  for (std::size_t k = 0; k < slow_count; ++k) above += AddPair(out, expr[slow[k]], calc[slow[k]], ex.low, ey.low);
  out.above += above;
  return true;
}

bool AddPairs(std::span<const double> expr, std::span<const double> calc, TPartSums& out) {
  for (std::size_t from = 0; from < expr.size(); from += kBlock) {
    if (!AddBlock(expr.data() + from, calc.data() + from, std::min(kBlock, expr.size() - from), out)) return false;
  }
  return true;
}

void AddRead(const TExactSum& part, mpz_t v) {
  TBigInt read;
  part.Read(read.v);
  mpz_add(v, v, read.v);
}

// More pieces than this gain nothing on a read file's columns.
constexpr std::size_t kMostParts = 8;
// Fewer pairs a piece are summed faster than a thread starts and is scheduled.
constexpr std::size_t kPairsPerPart = std::size_t{1} << 19;

bool AllFinite(std::span<const double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

std::size_t PairSumParts(std::size_t count) {
  if (count < 2 * kPairsPerPart) return 1;
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  return std::min({cores, kMostParts, count / kPairsPerPart});
}

bool PairSumsOf(std::span<const double> expr, std::span<const double> calc, TPairSums& sums) {
  return PairSumsOf(expr, calc, sums, PairSumParts(expr.size()));
}

bool PairSumsOf(std::span<const double> expr, std::span<const double> calc, TPairSums& sums, std::size_t parts) {
  // Exact sums do not depend on the order: a large data set is summed in
  // pieces of consecutive pairs side by side, each on a thread of its own
  // where one can be had (else in turn).
  parts = std::clamp<std::size_t>(parts, 1, std::max<std::size_t>(1, expr.size()));
  std::vector<TPartSums> part(parts);
  std::unique_ptr<bool[]> finite(new bool[parts]);
  const auto sum_part = [&](std::size_t k) {
    const std::size_t from = expr.size() * k / parts, to = expr.size() * (k + 1) / parts;
    finite[k] = AddPairs(expr.subspan(from, to - from), calc.subspan(from, to - from), part[k]);
  };
  std::vector<std::thread> workers;
  {
    // Each worker is joined however the others' start ends.
    struct TJoin {
      std::vector<std::thread>& workers;
      ~TJoin() {
        for (std::thread& worker : workers) worker.join();
      }
    } join{workers};
    std::size_t k = 1;
    for (; k < parts; ++k) {
      try {
        workers.emplace_back(sum_part, k);
      } catch (const std::system_error&) {
        break;
      }
    }
    for (; k < parts; ++k) sum_part(k);
    sum_part(0);
  }
  for (std::size_t k = 0; k < parts; ++k) {
    if (!finite[k]) return false;
  }
  mpz_set_ui(sums.n.v, static_cast<unsigned long>(expr.size()));
  for (const TPartSums& p : part) {
    AddRead(p.x, sums.x.v), AddRead(p.y, sums.y.v), AddRead(p.xx, sums.xx.v);
    AddRead(p.yy, sums.yy.v), AddRead(p.xy, sums.xy.v);
    TBigInt above_x, above_y;
    p.x.ReadSecondBank(above_x.v);
    p.y.ReadSecondBank(above_y.v);
    mpz_sub(above_y.v, above_y.v, above_x.v);
    AddRead(p.gap, above_y.v);
    mpz_addmul_ui(sums.abs.v, above_y.v, 2);
    sums.above += p.above;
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
