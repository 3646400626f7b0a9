#include "outputs/SaveAs.h"

#include <cstdint>

#include "input/DataFileWriter.h"
#include "input/ExactText.h"

namespace velmora::cli {

namespace {

// "1 value ...", "3 values ...": a count and a noun.
std::string Counted(std::int64_t count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

bool SaveAs(const TRunRecord& record, const std::string& target, TDiagnostics& diagnostics) {
  const TInputData& input = record.input;
  if (const int error_code = WriteDataFile(target, input.count.value_or(0), record.Expr(), record.Calc());
      error_code != 0) {
    diagnostics.Fail(target, SystemErrorText(error_code));
    return false;
  }
  if (const std::int64_t rounded = CountRoundedValues(record.Expr(), record.Calc()); rounded != 0) {
    diagnostics.Note(record.file, Counted(rounded, "value") + " rounded to 3 decimals by --save-as");
  }
  return true;
}

}  // namespace velmora::cli
