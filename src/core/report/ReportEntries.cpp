// The report's values by name, in the order every output lists them.

#include "report/Report.h"

namespace velmora {

std::vector<TReportEntry> ReportEntries(const TReport& r) {
  std::vector<TReportEntry> entries;
  const auto number = [&](const char* name, const TReportValue& v) {
    if (v.value) {
      entries.push_back({name, *v.value, TUndefined::None});
    } else {
      entries.push_back({name, std::monostate{}, v.why});
    }
  };
  entries.push_back({"n", r.n, TUndefined::None});
  number("rmse", r.rmse);
  number("mae", r.mae);
  number("max_abs_error", r.max_abs_error);
  if (r.max_abs_error_row) {
    entries.push_back({"max_abs_error_row", *r.max_abs_error_row, TUndefined::None});
  } else {
    entries.push_back({"max_abs_error_row", std::monostate{}, r.max_abs_error.why});
  }
  number("q2_f1", r.q2_f1);
  number("q2_f2", r.q2_f2);
  number("q2_f3", r.q2_f3);
  number("r2", r.r2);
  number("k", r.k);
  number("k_prime", r.k_prime);
  number("r0_2", r.r0_2);
  number("r0_2_prime", r.r0_2_prime);
  number("r2_r0_2_ratio", r.r2_r0_2_ratio);
  number("r2_r0_2_prime_ratio", r.r2_r0_2_prime_ratio);
  number("r0_2_difference", r.r0_2_difference);
  number("rm2_expr_on_calc", r.rm2_expr_on_calc);
  number("rm2_calc_on_expr", r.rm2_calc_on_expr);
  number("rm2_average", r.rm2_average);
  number("rm2_delta", r.rm2_delta);
  number("rm2_scaled_expr_on_calc", r.rm2_scaled_expr_on_calc);
  number("rm2_scaled_calc_on_expr", r.rm2_scaled_calc_on_expr);
  number("rm2_scaled_average", r.rm2_scaled_average);
  number("rm2_scaled_delta", r.rm2_scaled_delta);
  number("ccc", r.ccc);
  if (r.mae_judgement) {
    entries.push_back({"mae_judgement", MaeJudgementText(*r.mae_judgement), TUndefined::None});
  } else {
    entries.push_back({"mae_judgement", std::monostate{}, r.mae_judgement_why});
  }
  return entries;
}

}  // namespace velmora
