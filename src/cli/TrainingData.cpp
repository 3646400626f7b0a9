#include "TrainingData.h"

#include <cstring>

#include "data/TableReader.h"
#include "numeric/Failure.h"

namespace velmora::cli {

TTrainingValues ReadTrainingFile(const std::string& file, TInputFormat format, const TTableOptions& options,
                                 std::int32_t max_pairs) {
  TTableRead read = ReadColumns(file, format, options, max_pairs);
  if (read.error) {
    if (read.error->system_error != 0) return {std::nullopt, std::strerror(read.error->system_error)};
    return {std::nullopt, ErrorBoxText(read.error->message)};
  }
  return {std::move(read.columns.expr), ""};
}

}  // namespace velmora::cli
