#include "LoadData.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "WindowOps.h"
#include "WindowRecord.h"
#include "input/InputFile.h"
#include "input/PairsReader.h"
#include "numeric/Failure.h"
#include "text/ResultTexts.h"

namespace velmora {

std::unique_ptr<TFdSource> OpenDataFile(const std::string& file_name) {
  return OpenInputFile(file_name, TInputRule::Window).source;
}

std::string NotFoundNotice(const std::string& file_name) {
  return "File " + file_name + " is not found\r" +
         "The calculation is impossible. Check up your file. Program will be halted";
}

void ReadDataSet(TByteSource& source) {
  TExprCalcData& data = ExprCalcData;
  TPairsReader reader(source, Capacity(), data.Expr, data.Calc);
  const std::optional<TReadError> count_problem = reader.ReadCount();
  if (reader.Count()) data.N = *reader.Count();
  if (count_problem) Fail(count_problem->message);
  RunResults.n = data.N;
  Window().SetCountText(CountText(data.N));
  if (const std::optional<TReadError> problem = reader.ReadRecords()) Fail(problem->message);
}

void LoadData() {
  TExprCalcData& data = ExprCalcData;
  data.FileName = Window().FileNameText();
  std::unique_ptr<TFdSource> file = OpenDataFile(data.FileName);
  if (!file) {
    Window().ShowInfo(NotFoundNotice(data.FileName));
    Window().EndProgram();
  }
  ReadDataSet(*file);
  if (const int error_code = file->Close(); error_code != 0) Fail(SystemErrorMessage(error_code));
  RunResults.loaded = true;
}

}  // namespace velmora
