#pragma once
// The training set of --train: the expr column of a data file in any format
// the companion reads, read into a column of its own (the analysis's data set
// is not touched).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/TableFormat.h"

namespace velmora::cli {

struct TTrainingValues {
  std::optional<std::vector<double>> values;  // empty when the file could not be read
  std::string problem;                        // why, as the companion reports it
};

// Reads the file in `format` with the data file's column options. A file that
// cannot be opened or read is reported in the system's words; a problem of its
// contents as the data file's would be. "-" reads standard input.
TTrainingValues ReadTrainingFile(const std::string& file, TInputFormat format, const TTableOptions& options,
                                 std::int32_t max_pairs);

}  // namespace velmora::cli
