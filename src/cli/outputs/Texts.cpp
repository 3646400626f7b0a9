#include "outputs/Texts.h"

#include "text/ResultTexts.h"

namespace velmora::cli {

std::vector<std::string> ResultTexts(const TAgreement& agreement, char separator) {
  std::vector<std::string> texts;
  const TStatValues& values = agreement.window;
  if (values.r) texts.push_back(R2Text(*values.r, separator));
  if (values.ccc) texts.push_back(CCCText(*values.ccc, separator));
  if (values.iic) texts.push_back(IICText(*values.iic, separator));
  if (values.rm2) texts.push_back(RmSquaredText(*values.rm2_expr_on_calc, *values.rm2_calc_on_expr, separator));
  return texts;
}

std::vector<std::string> WindowTexts(const TRunRecord& record, char separator) {
  std::vector<std::string> texts;
  if (record.input.count) texts.push_back(CountText(*record.input.count));
  const TAgreement* agreement = record.Agreement();
  if (!agreement) return texts;
  const TAgreement& a = *agreement;
  texts.push_back(RangeNotice(a.expr_range.min, a.expr_range.max, a.calc_range.min, a.calc_range.max, separator));
  for (std::string& text : ResultTexts(a, separator)) texts.push_back(std::move(text));
  return texts;
}

}  // namespace velmora::cli
