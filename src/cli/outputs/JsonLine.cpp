#include "outputs/JsonLine.h"

#include <array>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "numeric/Checked.h"
#include "numeric/Failure.h"
#include "text/Utf8.h"

namespace velmora::cli {

namespace {

std::string StringText(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The bytes as lowercase hexadecimal, two digits each.
std::string HexText(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return "\"" + text + "\"";
}

// Writes `"key":value`, the members joined by commas.
class TObjectText {
 public:
  void Member(const char* key, const std::string& value_text) {
    text_ += text_.size() == 1 ? "\"" : ",\"";
    text_ += key;
    text_ += "\":";
    text_ += value_text;
  }
  void Member(const char* key, const std::optional<double>& value) {
    Member(key, value ? ShortestNumberText(*value) : "null");
  }
  void Member(const char* key, const std::optional<std::int32_t>& value) {
    Member(key, value ? std::to_string(*value) : "null");
  }
  void Member(const char* key, const std::optional<std::int64_t>& value) {
    Member(key, value ? std::to_string(*value) : "null");
  }
  void Member(const char* key, const std::optional<std::string>& value) {
    Member(key, value ? StringText(*value) : "null");
  }
  std::string Close() { return text_ + "}"; }

 private:
  std::string text_ = "{";
};

}  // namespace

std::optional<double> Distance(double a, double b) {
  try {
    return Store(std::fabs(static_cast<Ext>(a) - b));
  } catch (const EFailure&) {
    return std::nullopt;
  }
}

std::string ShortestNumberText(double value) {
  // JSON has no text for infinities and not-a-number; no stored result is one.
  if (!std::isfinite(value)) return "null";
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

TRunValues ValuesOf(const TRunRecord& record) {
  const TInputData& input = record.input;
  TRunValues values;
  values.file = record.file;
  values.format = FormatName(record.format);
  values.workbook = record.format == TInputFormat::Xlsx;
  values.sheet = input.sheet;
  values.expr_column = input.expr_column;
  values.calc_column = input.calc_column;
  values.n = input.count;
  values.held = input.held;
  // A pairs file has no rows to skip.
  values.skipped = record.format == TInputFormat::Pairs ? std::optional<std::int64_t>(0) : input.skipped;
  if (const TAgreement* agreement = record.Agreement()) {
    const TAgreement& a = *agreement;
    values.min_expr = a.expr_range.min;
    values.max_expr = a.expr_range.max;
    values.min_calc = a.calc_range.min;
    values.max_calc = a.calc_range.max;
    // The exact values, wherever their formulas are defined: a window's
    // stage that fails on an intermediate (an overflow) does not take them
    // away; "error" says where the window stops.
    const TExactValues& e = a.exact;
    values.r = e.r;
    values.r2 = e.r2;
    values.ccc = e.ccc;
    values.iic = e.iic;
    values.rm2 = e.rm2;
    values.rm2_expr_on_calc = e.rm2_expr_on_calc;
    values.rm2_calc_on_expr = e.rm2_calc_on_expr;
    values.delta_rm2 = e.delta_rm2;
  }
  values.error = record.problem;
  return values;
}

std::string JsonLine(const TRunValues& values) {
  TObjectText object;
  object.Member("file", StringText(values.file));
  // A name the text above cannot carry exactly: its bytes, to find the file.
  if (!IsUtf8(values.file)) object.Member("file_bytes", HexText(values.file));
  if (values.model) {
    object.Member("model", values.model);
    object.Member("set", values.set);
    object.Member("role", values.role);
  }
  object.Member("format", StringText(values.format));
  if (values.workbook) object.Member("sheet", values.sheet);
  object.Member("expr_column", values.expr_column);
  object.Member("calc_column", values.calc_column);
  object.Member("n", values.n);
  if (values.held) object.Member("held", values.held);
  object.Member("skipped", values.skipped);
  object.Member("min_expr", values.min_expr);
  object.Member("max_expr", values.max_expr);
  object.Member("min_calc", values.min_calc);
  object.Member("max_calc", values.max_calc);
  object.Member("r", values.r);
  object.Member("r2", values.r2);
  object.Member("ccc", values.ccc);
  object.Member("iic", values.iic);
  object.Member("rm2", values.rm2);
  object.Member("rm2_expr_on_calc", values.rm2_expr_on_calc);
  object.Member("rm2_calc_on_expr", values.rm2_calc_on_expr);
  object.Member("delta_rm2", values.delta_rm2);
  if (values.has_report) object.Member("report", values.report.value_or("null"));
  if (values.ci) object.Member("ci", *values.ci);
  if (values.agreement) object.Member("agreement", *values.agreement);
  if (values.comparison) object.Member("comparison", *values.comparison);
  if (values.cv) object.Member("cv", *values.cv);
  if (values.domain) object.Member("domain", *values.domain);
  if (values.outliers) object.Member("outliers", *values.outliers);
  object.Member("error", values.error);
  return object.Close();
}

}  // namespace velmora::cli
