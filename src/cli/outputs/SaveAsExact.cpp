#include "outputs/SaveAsExact.h"

#include "data/ExactText.h"
#include "io/ReplaceFile.h"

namespace velmora::cli {

bool SaveAsExact(const TRunRecord& record, const std::string& target, TDiagnostics& diagnostics) {
  const int error_code = ReplaceFile(target, ExactDataFileText(record.input.expr, record.input.calc));
  if (error_code == 0) return true;
  diagnostics.Fail(target, SystemErrorText(error_code));
  return false;
}

}  // namespace velmora::cli
