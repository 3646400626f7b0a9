#pragma once
// How the report's values are made: the nearest double of an exact ratio or
// of an extended value, or no value with its reason. Shared by the report's
// files only.

#include <cmath>
#include <initializer_list>
#include <optional>

#include "exact/BigNumbers.h"
#include "numeric/Checked.h"
#include "report/Report.h"

// The report's own helpers, in a namespace of their own so that their short
// names meet no other file's.
namespace velmora::report_parts {

inline TReportValue Missing(TUndefined why) { return {std::nullopt, why}; }

// An extended value as reported: its double, or undefined beyond the range.
inline TReportValue Value(Ext x) {
  const double stored = static_cast<double>(x);
  if (!std::isfinite(stored)) return {std::nullopt, TUndefined::OutOfRange};
  return {stored, TUndefined::None};
}

// A value of the report from an exact ratio numerator/denominator·2^exponent
// (the denominator not 0): the nearest double, or undefined beyond the range.
inline TReportValue FromRatio(const mpz_t numerator, const mpz_t denominator, long exponent = 0) {
  const std::optional<double> v = RatioToDouble(numerator, denominator, exponent);
  return v ? TReportValue{*v, TUndefined::None} : Missing(TUndefined::OutOfRange);
}

inline TReportValue FromDouble(const std::optional<double>& v) {
  return v ? TReportValue{*v, TUndefined::None} : Missing(TUndefined::OutOfRange);
}

// The reason of the first undefined input, or None.
inline TUndefined FirstWhy(std::initializer_list<const TReportValue*> inputs) {
  for (const TReportValue* input : inputs) {
    if (!input->value) return input->why;
  }
  return TUndefined::None;
}

}  // namespace velmora::report_parts
