#include "text/ResultTexts.h"

#include "text/NumberText.h"

namespace velmora {

namespace {

constexpr const char* kR2Label = "R2              = ";
constexpr const char* kCCCLabel = "CCC            = ";
constexpr const char* kIicLabel = "IIC              = ";
constexpr const char* kRmSquaredLabel = "<Rm^2>     = ";

constexpr int kResultDecimals = 4;
constexpr int kNoticeDecimals = 3;

}  // namespace

std::string CountText(std::int32_t n) { return "n=" + std::to_string(n); }

std::string RangeNotice(double min_expr, double max_expr, double min_calc, double max_calc, char separator) {
  const auto text = [&](double value) { return FormatResult(value, kNoticeDecimals, separator); };
  return "min(expr)=" + text(min_expr) + "  " + "max(expr)=" + text(max_expr) + "  " + "min(calc)=" + text(min_calc) +
         "  " + "max(calc)=" + text(max_calc);
}

std::string R2Text(double r, char separator) {
  return kR2Label + FormatResult(static_cast<long double>(r) * r, kResultDecimals, separator);
}

std::string CCCText(double ccc, char separator) { return kCCCLabel + FormatResult(ccc, kResultDecimals, separator); }

std::string IICText(double iic, char separator) { return kIicLabel + FormatResult(iic, kResultDecimals, separator); }

long double MeanOfBoth(double expr_on_calc, double calc_on_expr) {
  return (static_cast<long double>(expr_on_calc) + calc_on_expr) * 0.5L;
}

std::string RmSquaredText(double expr_on_calc, double calc_on_expr, char separator) {
  return kRmSquaredLabel + FormatResult(MeanOfBoth(expr_on_calc, calc_on_expr), kResultDecimals, separator);
}

}  // namespace velmora
