#pragma once
// The --save-as output: the data set as read, in the fixed-width data file
// form (3 decimals, CR LF), with a note of how many values the 3 decimals
// changed.

#include <string>

#include "Diagnostics.h"
#include "RunRecord.h"

namespace velmora::cli {

// Writes the record's data set to `target`; false (with the problem
// reported) when it could not be written.
bool SaveAs(const TRunRecord& record, const std::string& target, TDiagnostics& diagnostics);

}  // namespace velmora::cli
