#pragma once
// The --report outputs of one run: the text block, the sentences for values
// the data leave undefined, and the JSON object.

#include <string>
#include <vector>

#include "report/Report.h"

namespace velmora::cli {

// One line per value, "name = text" with the names padded to one width and
// the window's number text ("n/a" for an undefined value), then one line per
// criterion, "name: pass", "name: fail" or "name: n/a", with its values and
// thresholds in parentheses, numbers with `separator`. Every line ends with
// a line feed.
std::string ReportText(const TReport& report, char separator);

// "q2_f2 is undefined: the observed values do not vary." (several values
// with the same reason share one sentence); nothing for values that only
// need training data.
std::vector<std::string> UndefinedSentences(const TReport& report);

// The JSON object: every value by its name (null where undefined) and the
// criteria as booleans (null where undecidable).
std::string ReportJson(const TReport& report);

}  // namespace velmora::cli
