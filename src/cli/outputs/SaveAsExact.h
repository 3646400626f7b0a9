#pragma once
// The --save-as-exact output: the data set in the pairs format, each value
// as the shortest text this reader reads back to the same double.

#include <string>

#include "Diagnostics.h"
#include "RunRecord.h"

namespace velmora::cli {

// False (with the problem reported) when `target` could not be written.
bool SaveAsExact(const TRunRecord& record, const std::string& target, TDiagnostics& diagnostics);

}  // namespace velmora::cli
