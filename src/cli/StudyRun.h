#pragma once
// The outputs of a file read as a study table (several models, or a set
// column): the text table or a JSON line per model and set, the notes on
// skipped rows and undefined values, the figure and the long-form rows.

#include <cstdio>
#include <string>

#include "Diagnostics.h"
#include "RunRecord.h"
#include "RunRequest.h"
#include "outputs/TidyTable.h"
#include "study/Study.h"

namespace velmora::cli {

// The outputs of `record`'s study table: `study` is its study as the call
// shows it; its rows are added to `tables` when the request asks for them.
void WriteStudy(const TRunRecord& record, const TStudy& study, const TRunRequest& request, std::FILE* out,
                TDiagnostics& diagnostics, TTables& tables);

}  // namespace velmora::cli
