// The acceptance criteria decided on the report's values, in three-valued
// logic: met, not met, or not decidable when a value is undefined.

#include "report/Report.h"

namespace velmora {

namespace {

// Comparisons of a reported value (a double) with a threshold written as a
// double: what the outputs show is what is compared, so a CCC shown as 0.85
// meets "at least 0.85".
std::optional<bool> Above(const TReportValue& v, double threshold) {
  if (!v.value) return std::nullopt;
  return *v.value > threshold;
}
std::optional<bool> AtLeast(const TReportValue& v, double threshold) {
  if (!v.value) return std::nullopt;
  return *v.value >= threshold;
}
std::optional<bool> Below(const TReportValue& v, double threshold) {
  if (!v.value) return std::nullopt;
  return *v.value < threshold;
}
std::optional<bool> AtMost(const TReportValue& v, double threshold) {
  if (!v.value) return std::nullopt;
  return *v.value <= threshold;
}

// Three-valued logic: an undecidable part decides nothing unless the other
// part settles the result alone.
std::optional<bool> And(std::optional<bool> a, std::optional<bool> b) {
  if (a == false || b == false) return false;
  if (a == true && b == true) return true;
  return std::nullopt;
}
std::optional<bool> Or(std::optional<bool> a, std::optional<bool> b) {
  if (a == true || b == true) return true;
  if (a == false && b == false) return false;
  return std::nullopt;
}

}  // namespace

TCriteria CriteriaOf(const TReport& r) {
  TCriteria c;
  // Golbraikh and Tropsha: r² > 0.6, and (r² − r0²)/r² < 0.1 with
  // 0.85 ≤ k ≤ 1.15, or the same with r′0² and k′.
  const std::optional<bool> k_in = And(AtLeast(r.k, 0.85), AtMost(r.k, 1.15));
  const std::optional<bool> k_prime_in = And(AtLeast(r.k_prime, 0.85), AtMost(r.k_prime, 1.15));
  c.golbraikh_tropsha = And(
      Above(r.r2, 0.6), Or(And(Below(r.r2_r0_2_ratio, 0.1), k_in), And(Below(r.r2_r0_2_prime_ratio, 0.1), k_prime_in)));
  c.r0_2_difference = Below(r.r0_2_difference, 0.3);
  // rm2 on the scaled responses: average above 0.5, Δ below 0.2.
  c.rm2 = And(Above(r.rm2_scaled_average, 0.5), Below(r.rm2_scaled_delta, 0.2));
  c.ccc = AtLeast(r.ccc, 0.85);
  // Each Q² that is defined at least 0.70; undecidable when none is.
  for (const TReportValue* q2 : {&r.q2_f1, &r.q2_f2, &r.q2_f3}) {
    if (!q2->value) continue;
    c.q2 = And(c.q2.value_or(true), AtLeast(*q2, 0.7));
  }
  return c;
}

TCriteria NotApplicableCriteria() {
  TCriteria c;
  c.not_applicable = true;
  return c;
}

void AddCrossValidatedQ2(TCriteria& criteria, const TReportValue& q2_cv) {
  criteria.q2_cv = q2_cv;
  criteria.golbraikh_tropsha = And(criteria.golbraikh_tropsha, Above(q2_cv, 0.5));
}

}  // namespace velmora
