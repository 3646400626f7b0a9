#pragma once
// The --save-as-exact output: the data set in the pairs format, or as a CSV
// or TSV table for a name ending so, each value as the shortest text that
// reads back to the same double (in a table, also under correct rounding).

#include <string>

#include "Diagnostics.h"
#include "RunRecord.h"

namespace velmora::cli {

// False (with the problem reported) when `target` could not be written.
bool SaveAsExact(const TRunRecord& record, const std::string& target, TDiagnostics& diagnostics);

}  // namespace velmora::cli
