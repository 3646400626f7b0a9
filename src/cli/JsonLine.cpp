#include "JsonLine.h"

#include <array>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "data/ExprCalcData.h"
#include "data/Ranges.h"
#include "stats/Correlation.h"
#include "stats/Results.h"
#include "window/Checked.h"
#include "window/Failure.h"

namespace velmora::cli {

namespace {

template <typename T>
std::optional<T> If(bool shown, T value) {
  return shown ? std::optional<T>(value) : std::nullopt;
}

std::string StringText(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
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
  void Member(const char* key, const std::optional<double>& value) { Member(key, value ? NumberText(*value) : "null"); }
  void Member(const char* key, const std::optional<std::int32_t>& value) {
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

std::string NumberText(double value) {
  // JSON has no text for infinities and not-a-number; no stored result is one.
  if (!std::isfinite(value)) return "null";
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

TRunValues CollectValues(const std::string& file, const TShown& shown) {
  TRunValues values;
  values.file = file;
  values.n = If(shown.count, ExprCalcData.N);
  values.min_expr = If(shown.range_notice, ValueRanges.MinExpr);
  values.max_expr = If(shown.range_notice, ValueRanges.MaxExpr);
  values.min_calc = If(shown.range_notice, ValueRanges.MinCalc);
  values.max_calc = If(shown.range_notice, ValueRanges.MaxCalc);
  values.r = If(shown.r2, PearsonR);
  values.r2 = If(shown.r2, StatResults.r2);
  values.ccc = If(shown.ccc, StatResults.ccc);
  values.iic = If(shown.iic, StatResults.iic);
  values.rm2 = If(shown.rm2, StatResults.rm2);
  values.rm2_expr_on_calc = If(shown.rm2, StatResults.rm2_expr_on_calc);
  values.rm2_calc_on_expr = If(shown.rm2, StatResults.rm2_calc_on_expr);
  if (shown.rm2) values.delta_rm2 = Distance(StatResults.rm2_expr_on_calc, StatResults.rm2_calc_on_expr);
  values.error = shown.problem;
  return values;
}

std::string JsonLine(const TRunValues& values) {
  TObjectText object;
  object.Member("file", StringText(values.file));
  object.Member("n", values.n);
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
  object.Member("error", values.error);
  return object.Close();
}

}  // namespace velmora::cli
