#include "input/CellClass.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "text/Ascii.h"

namespace velmora {

namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Only a negative exponent can take a value of at most kLongestValue bytes
// below the double range: that reads as zero of its sign, a positive one is
// an overflow.
TValueRead ReadTableValue(std::string_view text) {
  TValueRead read;
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) ++i;
  const std::size_t body = i;
  std::size_t digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) ++digits;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && IsDigit(text[i]); ++i) ++digits;
  }
  if (digits == 0) return read;
  bool exponent_negative = false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
    const std::size_t exponent_start = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == exponent_start) return read;
  }
  if (i != text.size()) return read;
  double magnitude = 0.0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data() + body, end, magnitude, std::chars_format::general);
  if (stop != end) return read;
  if (error == std::errc::result_out_of_range) {
    if (!exponent_negative) {
      read.kind = TValueKind::Overflow;
      return read;
    }
    magnitude = 0.0;
  } else if (error != std::errc()) {
    return read;
  }
  read.kind = TValueKind::Number;
  read.value = negative ? -magnitude : magnitude;
  return read;
}

std::vector<std::string> MissingValueWords(const TConversionOptions& conversion) {
  static const std::vector<std::string> kDefault = {"NA", "NaN", "N/A", "null"};
  std::vector<std::string> words;
  for (const std::string& word : conversion.missing.value_or(kDefault)) {
    const std::string_view trimmed = TrimSpaceTab(word);
    if (!trimmed.empty()) words.push_back(AsciiLower(trimmed));
  }
  return words;
}

TCellClassifier::TCellClassifier(const TConversionOptions& conversion, bool decimal_comma)
    : missing_words_(MissingValueWords(conversion)), decimal_comma_(decimal_comma) {}

bool TCellClassifier::IsMissing(std::string_view text) const {
  if (text.empty()) return true;
  return std::any_of(missing_words_.begin(), missing_words_.end(), [&](const std::string& word) {
    return word.size() == text.size() &&
           std::equal(word.begin(), word.end(), text.begin(), [](char w, char t) { return w == AsciiLower(t); });
  });
}

TCellClass TCellClassifier::Classify(std::string_view text) const {
  if (IsMissing(text)) return TCellClass{TCellKind::Missing, 0.0};
  return ClassifyNumber(text);
}

TCellClass TCellClassifier::ClassifyNumber(std::string_view text) const {
  if (text.size() > kLongestValue) return TCellClass{TCellKind::TooLong, 0.0};
  TValueRead read;  // invalid
  if (!decimal_comma_) {
    read = ReadTableValue(text);
  } else if (text.find('.') == std::string_view::npos) {
    // A "." would be a thousands mark in such a file: refused, not ignored.
    std::array<char, kLongestValue> buffer{};
    std::replace_copy(text.begin(), text.end(), buffer.begin(), ',', '.');
    read = ReadTableValue(std::string_view(buffer.data(), text.size()));
  }
  switch (read.kind) {
    case TValueKind::Number:
      return TCellClass{TCellKind::Number, read.value};
    case TValueKind::Overflow:
      return TCellClass{TCellKind::Overflow, 0.0};
    case TValueKind::Invalid:
      break;
  }
  return TCellClass{TCellKind::Invalid, 0.0};
}

std::string CellProblemText(TCellKind kind) {
  switch (kind) {
    case TCellKind::Overflow:
      return "is beyond the range of a double.";
    case TCellKind::TooLong:
      return "is longer than " + std::to_string(kLongestValue) + " characters.";
    case TCellKind::Invalid:
    case TCellKind::Missing:
    case TCellKind::Number:
      break;
  }
  return "is not a number.";
}

}  // namespace velmora
