// The exact sums of a data set (PairSumsOf, whose blocks sum most pairs as
// scaled integers) against the same sums taken pair by pair in the bins. The
// bytes are pairs of doubles; the first byte chooses a shape for them, so
// that blocks of values sharing a few powers, with zeros, subnormals and
// values far below the rest, come up often, as in measured data. The sums in
// pieces side by side, as a long set is summed, must be the same.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ReferenceExactSums.h"
#include "exact/PairSums.h"

namespace {

using namespace velmora;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_exact_sums: %s\n", what);
  std::abort();
}

// A value from 8 bytes under one of the shapes.
double Shaped(std::uint64_t bits, unsigned shape) {
  switch (shape % 4) {
    case 0:
      return std::bit_cast<double>(bits);  // any double
    case 1: {
      // Four decimals between −50 and 50, now and then 0 or −0.
      const double v = static_cast<double>(static_cast<std::int64_t>(bits % 1000001) - 500000) / 1e4;
      return (bits >> 60) == 0 ? 0.0 : (bits >> 60) == 1 ? -0.0 : v;
    }
    case 2: {
      // A mantissa at one of a few powers near 1, or one far below.
      const int power = static_cast<int>((bits >> 52) % 16) - 8 - ((bits >> 63) ? 900 : 0);
      return std::ldexp(static_cast<double>(bits & ((std::uint64_t{1} << 52) - 1)) + 0x1p52, power - 52);
    }
    default:
      // Subnormals and values near the top of the range.
      return (bits & 1) ? std::bit_cast<double>(bits >> 12) : std::ldexp(1.0 + (bits >> 12) * 0x1p-52, 1000);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const unsigned shape = data[0];
  std::vector<double> expr, calc;
  // Repeat the input's pairs so that several blocks of pairs come up.
  const std::size_t pairs = (size - 1) / 16;
  const std::size_t copies = pairs == 0 ? 0 : 1 + (shape >> 2) % 8;
  for (std::size_t copy = 0; copy < copies; ++copy) {
    for (std::size_t i = 0; i < pairs; ++i) {
      std::uint64_t a, b;
      std::memcpy(&a, data + 1 + 16 * i, 8);
      std::memcpy(&b, data + 9 + 16 * i, 8);
      expr.push_back(Shaped(a + copy, shape));
      calc.push_back(Shaped(b ^ copy, shape >> 5));
    }
  }
  bool finite = true;
  for (std::size_t i = 0; i < expr.size(); ++i) finite = finite && std::isfinite(expr[i]) && std::isfinite(calc[i]);
  TPairSums got;
  const bool summed = PairSumsOf(expr, calc, got);
  if (summed != finite) Fail("a set summed or refused against its finiteness");
  if (!finite) return 0;
  TPairSums want;
  support::PairByPairSums(expr, calc, want);
  const int different = support::FirstDifferentSum(got, want);
  if (different == 7) Fail("the count of pairs with calc above expr differs");
  if (different >= 0) Fail("a block sum differs from the pair-by-pair sum");
  // The same sums in pieces side by side: boundaries at and inside blocks.
  TPairSums pieces;
  if (!PairSumsOf(expr, calc, pieces, 2 + data[size - 1] % 8)) Fail("a set in pieces refused");
  if (support::FirstDifferentSum(pieces, want) >= 0) Fail("a sum in pieces differs from the pair-by-pair sum");
  return 0;
}
