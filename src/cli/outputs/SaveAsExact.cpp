#include "outputs/SaveAsExact.h"

#include "input/ExactText.h"
#include "input/ReadOptions.h"
#include "io/ReplaceFile.h"

namespace velmora::cli {

namespace {

constexpr const char* kExprName = "expr";
constexpr const char* kCalcName = "calc";

// The bytes for `target`: a table where its name says CSV or TSV, headed by
// the input table's column names (expr and calc for a file without them),
// else the pairs format.
std::string ExactTextFor(const TRunRecord& record, const std::string& target) {
  const TInputData& input = record.input;
  const TInputFormat format = FormatFromName(target);
  if (format == TInputFormat::Pairs) return ExactDataFileText(record.Expr(), record.Calc());
  return ExactTableText(record.Expr(), record.Calc(), input.expr_column.value_or(kExprName),
                        input.calc_column.value_or(kCalcName), DelimiterOf(format, {}));
}

}  // namespace

bool SaveAsExact(const TRunRecord& record, const std::string& target, TDiagnostics& diagnostics) {
  const int error_code = ReplaceFile(target, ExactTextFor(record, target));
  if (error_code == 0) return true;
  diagnostics.Fail(target, SystemErrorText(error_code));
  return false;
}

}  // namespace velmora::cli
