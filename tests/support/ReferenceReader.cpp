// The literal reader: what the fast reader in core must reproduce bit for bit.

#include "ReferenceReader.h"

#include <algorithm>
#include <memory>
#include <string>

#include "LoadData.h"
#include "WindowOps.h"
#include "WindowRecord.h"
#include "input/NumberSyntax.h"
#include "numeric/Checked.h"
#include "numeric/Failure.h"
#include "text/ResultTexts.h"

namespace velmora::reference {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

Ext PowerOfTen(long k) {
  static constexpr auto kExact = [] {
    std::array<Ext, 28> powers{};
    Ext power = 1;
    for (Ext& p : powers) {
      p = power;
      power *= 10;
    }
    return powers;
  }();
  if (k < static_cast<long>(kExact.size())) return kExact[static_cast<std::size_t>(k)];
  Ext result = 1;
  Ext square = 10;
  while (k > 0) {
    if (k & 1) result *= square;
    k >>= 1;
    if (k > 0) square *= square;
  }
  return result;
}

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

Ext Scale(Ext mantissa, long exponent) {
  constexpr long kBeyondRange = 5000;
  constexpr long kSplit = 4900;
  if (exponent >= 0) {
    if (exponent > kBeyondRange) Fail(kOverflow);
    return Checked(mantissa * PowerOfTen(exponent));
  }
  long down = -exponent;
  if (down > kBeyondRange + 100) return 0;
  if (down > kSplit) {
    mantissa /= PowerOfTen(kSplit);
    down -= kSplit;
  }
  return mantissa / PowerOfTen(down);
}

constexpr int kLastSeparator = 32;
constexpr int kLineFeed = '\n';
constexpr std::size_t kCountLength = 32;
constexpr std::size_t kValueLength = 64;

class TReportPoint {
 public:
  explicit TReportPoint(const TTokenReader& reader) : reader_(reader) {}
  void MarkInvalid() { invalid_ = true; }
  void Report() const {
    if (reader_.ErrorCode() != 0) Fail(SystemErrorMessage(reader_.ErrorCode()));
    if (invalid_) Fail(kInvalidNumericInput);
  }

 private:
  const TTokenReader& reader_;
  bool invalid_ = false;
};

std::optional<std::int32_t> ReadCount(TTokenReader& reader) {
  const std::string_view token = reader.NextToken(kCountLength);
  if (token.empty()) return 0;
  return ParseCount(token);
}

void ReadValue(TTokenReader& reader, TReportPoint& report, double& target) {
  const std::string_view token = reader.NextToken(kValueLength);
  if (token.empty()) {
    target = 0.0;
    return;
  }
  const std::optional<double> value = reference::ParseValue(token);
  if (value) {
    target = *value;
  } else {
    report.MarkInvalid();
  }
}

std::string TooManyPairs(std::int32_t count) {
  return "The file holds " + std::to_string(count) + " pairs; at most " + std::to_string(Capacity()) + " can be read";
}

}  // namespace

std::optional<double> ParseValue(std::string_view token) {
  bool negative = false;
  if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
    negative = token[0] == '-';
    token.remove_prefix(1);
  }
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
    if (i == token.size() || !IsDigit(token[i])) return std::nullopt;
    for (; i < token.size() && IsDigit(token[i]); ++i) {
      if (exponent < 1000000) exponent = exponent * 10 + (token[i] - '0');
    }
    if (exponent_negative) exponent = -exponent;
  }
  if (i != token.size()) return std::nullopt;
  const Ext mantissa = digits.Value();
  if (mantissa == 0) return negative ? -0.0 : 0.0;
  const Ext magnitude = Scale(mantissa, exponent - fraction_digits);
  return Store(negative ? -magnitude : magnitude);
}

int TTokenReader::PeekSlow() {
  if (ended_) return -1;
  if (position_ == length_) {
    const std::ptrdiff_t count = source_.Read(buffer_.data(), buffer_.size());
    if (count <= 0) {
      if (count < 0 && error_code_ == 0) error_code_ = static_cast<int>(-count);
      ended_ = true;
      return -1;
    }
    position_ = 0;
    length_ = static_cast<std::size_t>(count);
  }
  const int byte = static_cast<unsigned char>(buffer_[position_]);
  if (byte == kEndOfFile) {
    ended_ = true;
    length_ = position_;
    return -1;
  }
  return byte;
}

std::string_view TTokenReader::NextToken(std::size_t max_length) {
  int byte = Peek();
  while (byte >= 0 && byte <= kLastSeparator) {
    Take();
    byte = Peek();
  }
  max_length = std::min(max_length, kLongestToken);
  std::size_t length = 0;
  while (byte > kLastSeparator && length < max_length) {
    token_[length++] = static_cast<char>(byte);
    Take();
    if (length < max_length) byte = Peek();
  }
  return std::string_view(token_.data(), length);
}

void TTokenReader::SkipLine() {
  for (int byte = Peek(); byte >= 0; byte = Peek()) {
    Take();
    if (byte == kLineFeed) return;
  }
}

void ReadDataSet(TByteSource& source) {
  TExprCalcData& data = ExprCalcData;
  TTokenReader reader(source);
  {
    TReportPoint report(reader);
    const std::optional<std::int32_t> count = ReadCount(reader);
    if (!count) report.MarkInvalid();
    reader.SkipLine();
    report.Report();
    if (*count > Capacity()) Fail(TooManyPairs(*count));
    data.N = *count;
    EnsureRoom(data.N);
  }
  RunResults.n = data.N;
  Window().SetCountText(CountText(data.N));
  for (std::int32_t i = 0; i < data.N; ++i) {
    TReportPoint report(reader);
    ReadValue(reader, report, data.Expr[static_cast<std::size_t>(i)]);
    ReadValue(reader, report, data.Calc[static_cast<std::size_t>(i)]);
    reader.SkipLine();
    report.Report();
  }
}

void LoadData() {
  TExprCalcData& data = ExprCalcData;
  data.FileName = Window().FileNameText();
  std::unique_ptr<TFdSource> file = OpenDataFile(data.FileName);
  if (!file) {
    Window().ShowInfo(NotFoundNotice(data.FileName));
    Window().EndProgram();
  }
  reference::ReadDataSet(*file);
  if (const int error_code = file->Close(); error_code != 0) Fail(SystemErrorMessage(error_code));
  RunResults.loaded = true;
}

}  // namespace velmora::reference
