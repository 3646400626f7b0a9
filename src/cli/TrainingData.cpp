#include "TrainingData.h"

#include <cstring>
#include <variant>

#include "data/InputFile.h"
#include "data/TableReader.h"
#include "numeric/Failure.h"

namespace velmora::cli {

TTrainingValues ReadTrainingFile(const std::string& file, TInputFormat format, const TTableOptions& options,
                                 std::int32_t max_pairs) {
  TOpenedInput opened = OpenInputFile(file, TInputRule::Companion);
  if (!opened.source) return {std::nullopt, std::strerror(opened.error)};
  std::variant<TTableColumns, TTableError> read = ReadColumns(*opened.source, format, options, max_pairs);
  if (const int error_code = opened.source->Close(); error_code != 0 && read.index() == 0) {
    return {std::nullopt, ErrorBoxText(SystemErrorMessage(error_code))};
  }
  if (const TTableError* problem = std::get_if<TTableError>(&read)) {
    return {std::nullopt, ErrorBoxText(problem->message)};
  }
  return {std::move(std::get<TTableColumns>(read).expr), ""};
}

}  // namespace velmora::cli
