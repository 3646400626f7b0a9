#pragma once
// The --table output: a study's results in long form for pandas or R, one
// row per file, model, set and value; the rows are the page library's long
// table (LongTable.h).

#include <string>

#include "study/Study.h"

namespace velmora::cli {

// The header row: file,model,set,value_name,value,lower,upper (with the
// delimiter), and its line end.
std::string TidyHeader(char delimiter);

// The rows of one file's study (present::LongTableText): n, the exact
// statistics (with the JSON's names), with reports every other report value
// and each criterion as criterion_NAME (pass, fail or n/a). Numbers in their
// shortest text that reads back to the same double, with a full stop; an
// undefined value empty. With intervals, lower and upper hold each value's
// bootstrap bounds, and rows follow for the analytic intervals, the agreement
// values and the share of resamples in which each criterion holds
// (holds_NAME); else they are empty. Fields holding the delimiter, a quote or
// a line end are quoted, quotes doubled.
std::string TidyRows(const std::string& file, const TStudy& study, char delimiter);

}  // namespace velmora::cli
