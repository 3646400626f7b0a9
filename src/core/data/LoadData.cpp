#include "data/LoadData.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "data/ExprCalcData.h"
#include "data/InputFile.h"
#include "data/PairsReader.h"
#include "data/TableReader.h"
#include "numeric/Failure.h"
#include "results/RunResults.h"
#include "text/ResultTexts.h"
#include "window/WindowOps.h"

namespace velmora {

namespace {

TInputFormat input_format = TInputFormat::Pairs;
TTableOptions table_options;

TDataFileOpener& Opener() {
  static TDataFileOpener opener = OpenDataFile;
  return opener;
}

}  // namespace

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

void SetDataFileOpener(TDataFileOpener opener) { Opener() = opener ? std::move(opener) : OpenDataFile; }

void SetInputFormat(TInputFormat format, const TTableOptions& options) {
  input_format = format;
  table_options = options;
}

void LoadData() {
  TExprCalcData& data = ExprCalcData;
  data.FileName = Window().FileNameText();
  std::unique_ptr<TFdSource> file = Opener()(data.FileName);
  if (!file) {
    Window().ShowInfo(NotFoundNotice(data.FileName));
    Window().EndProgram();
  }
  if (input_format == TInputFormat::Pairs) {
    ReadDataSet(*file);
  } else {
    ReadTableDataSet(*file, input_format, table_options);
  }
  if (const int error_code = file->Close(); error_code != 0) Fail(SystemErrorMessage(error_code));
  RunResults.loaded = true;
}

}  // namespace velmora
