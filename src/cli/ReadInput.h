#pragma once
// Reads an input of velmora-stats (a data file or a training set) into
// columns, with the companion's rule for opening it and the system's words
// for an input that cannot be opened or read.

#include <cstdint>
#include <string>

#include "RunRecord.h"
#include "analysis/Analysis.h"
#include "data/TableFormat.h"

namespace velmora::cli {

// "-" is standard input.
TInputData ReadInput(const std::string& file, TInputFormat format, const TTableOptions& options,
                     std::int32_t max_pairs);

// The record of a run on `file`: its input and, once read, its analysis
// (the exact values only with `numbers` asking for them); the problem that
// ended it.
TRunRecord AnalyseInput(const std::string& file, TInputFormat format, const TTableOptions& options,
                        std::int32_t max_pairs, TNumbers numbers = TNumbers::WindowAndExact);

}  // namespace velmora::cli
