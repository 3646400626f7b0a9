#include "input/NumberSyntax.h"

#include <array>
#include <cmath>
#include <limits>

#include "numeric/Checked.h"
#include "numeric/Failure.h"

namespace velmora {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes a leading "+" or "-"; returns true for "-".
bool TakeSign(std::string_view& text) {
  if (text.empty() || (text[0] != '+' && text[0] != '-')) return false;
  const bool negative = text[0] == '-';
  text.remove_prefix(1);
  return negative;
}

bool TakeHexPrefix(std::string_view& text) {
  for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
    if (text.starts_with(prefix)) {
      text.remove_prefix(prefix.size());
      return true;
    }
  }
  return false;
}

std::optional<std::int32_t> ParseHexCount(std::string_view digits, bool negative) {
  if (digits.empty()) return std::nullopt;
  std::uint32_t value = 0;
  int significant = 0;
  for (char c : digits) {
    const int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    if (significant > 0 || digit != 0) ++significant;
    if (significant > 8) return std::nullopt;
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> ParseDecimalCount(std::string_view digits, bool negative) {
  if (digits.empty()) return std::nullopt;
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  std::int64_t value = 0;
  for (char c : digits) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > limit) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

// 10^0 .. 10^27: exact in extended precision (5^27 < 2^64).
constexpr auto kExactPowers = [] {
  std::array<Ext, kLargestExactPower + 1> powers{};
  Ext power = 1;
  for (Ext& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

// 10^k in extended precision, k >= 0; infinity beyond the extended range.
// The table gives what the squaring gives for the exact powers.
Ext PowerOfTen(long k) {
  if (k <= kLargestExactPower) return kExactPowers[static_cast<std::size_t>(k)];
  Ext result = 1;
  Ext square = 10;
  while (k > 0) {
    if (k & 1) result *= square;
    k >>= 1;
    if (k > 0) square *= square;
  }
  return result;
}

// Accumulates digits into the mantissa m = m * 10 + digit, in
// extended precision. Up to 19 digits the integer is exact, so it is summed
// as an integer first; the rounding steps start from the same value.
class TMantissa {
 public:
  void Add(int digit) {
    if (digits_ < 19) {
      exact_ = exact_ * 10 + static_cast<std::uint64_t>(digit);
      if (++digits_ == 19) value_ = static_cast<Ext>(exact_);
    } else {
      value_ = value_ * 10 + digit;
    }
  }
  Ext Value() const { return digits_ < 19 ? static_cast<Ext>(exact_) : value_; }

 private:
  std::uint64_t exact_ = 0;
  int digits_ = 0;
  Ext value_ = 0;
};

// m * 10^e for a non-zero mantissa m; infinity beyond the extended range.
Ext Scale(Ext mantissa, long exponent) {
  constexpr long kBeyondRange = 5000;  // the extended range ends near 10^4932
  constexpr long kSplit = 4900;
  if (exponent >= 0) {
    if (exponent > kBeyondRange) return std::numeric_limits<Ext>::infinity();
    return mantissa * PowerOfTen(exponent);
  }
  long down = -exponent;
  if (down > kBeyondRange + 100) return 0;
  if (down > kSplit) {
    mantissa /= PowerOfTen(kSplit);
    down -= kSplit;
  }
  return mantissa / PowerOfTen(down);
}

constexpr TValueRead kInvalid{TValueKind::Invalid, 0.0};
constexpr TValueRead kBeyond{TValueKind::Overflow, 0.0};

// The conversion of any token: every digit goes into the mantissa in turn.
TValueRead ReadValueInFull(std::string_view token) {
  const bool negative = TakeSign(token);
  TMantissa digits;
  long fraction_digits = 0;
  std::size_t i = 0;
  for (; i < token.size() && IsDigit(token[i]); ++i) digits.Add(token[i] - '0');
  if (i < token.size() && token[i] == '.') {
    for (++i; i < token.size() && IsDigit(token[i]); ++i) {
      digits.Add(token[i] - '0');
      ++fraction_digits;
    }
  }
  long exponent = 0;
  if (i < token.size() && (token[i] == 'E' || token[i] == 'e')) {
    ++i;
    bool exponent_negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) exponent_negative = token[i++] == '-';
    if (i == token.size() || !IsDigit(token[i])) return kInvalid;
    for (; i < token.size() && IsDigit(token[i]); ++i) {
      if (exponent < 1000000) exponent = exponent * 10 + (token[i] - '0');
    }
    if (exponent_negative) exponent = -exponent;
  }
  if (i != token.size()) return kInvalid;
  const Ext mantissa = digits.Value();
  if (mantissa == 0) return {TValueKind::Number, negative ? -0.0 : 0.0};
  // The mantissa and the power of ten are finite and positive, so the scaled
  // magnitude is never NaN; beyond either range it is infinite.
  const Ext magnitude = Scale(mantissa, exponent - fraction_digits);
  if (std::isinf(magnitude)) return kBeyond;
  const double stored = static_cast<double>(negative ? -magnitude : magnitude);
  if (std::isinf(stored)) return kBeyond;
  return {TValueKind::Number, stored};
}

}  // namespace

std::optional<std::int32_t> ParseCount(std::string_view token) {
  const bool negative = TakeSign(token);
  if (TakeHexPrefix(token)) return ParseHexCount(token, negative);
  return ParseDecimalCount(token, negative);
}

TValueRead ReadValueText(std::string_view token) {
  // The common token converts with one exact scaling (ScanCommonNumber);
  // anything else, invalid syntax and overflow included, takes the full
  // rule, which reads every token alike.
  const char* const end = token.data() + token.size();
  double value;
  if (const char* const stop = ScanCommonNumber(token.data(), end, value); stop != nullptr && stop == end) {
    return {TValueKind::Number, value};
  }
  return ReadValueInFull(token);
}

double ExactlyScaled(std::uint64_t mantissa, long scale, bool negative) {
  const Ext m = static_cast<Ext>(mantissa);
  const Ext magnitude = scale >= 0 ? m * kExactPowers[static_cast<std::size_t>(scale)]
                                   : m / kExactPowers[static_cast<std::size_t>(-scale)];
  return static_cast<double>(negative ? -magnitude : magnitude);
}

std::optional<double> ParseValue(std::string_view token) {
  const TValueRead read = ReadValueText(token);
  if (read.kind == TValueKind::Overflow) Fail(kOverflow);
  if (read.kind == TValueKind::Invalid) return std::nullopt;
  return read.value;
}

}  // namespace velmora
