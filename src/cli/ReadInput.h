#pragma once
// Reads an input of velmora-stats (a data file or a training set) into
// columns, with the companion's rule for opening it and the system's words
// for an input that cannot be opened or read.

#include <cstdint>
#include <string>

#include "RunRecord.h"
#include "analysis/Analysis.h"
#include "input/TableFormat.h"
#include "input/TableReader.h"

namespace velmora::cli {

// "-" is standard input. With `study`, a table is read as a study table
// into `study` of the result. With `digest`, the input is read to its end
// and its size and SHA-256 kept.
TInputData ReadInput(const std::string& file, TInputFormat format, const TTableOptions& options, std::int32_t max_pairs,
                     const TStudyTableRequest* study = nullptr, bool digest = false);

}  // namespace velmora::cli
