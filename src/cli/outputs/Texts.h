#pragma once
// The plain output of a run: the texts the window would show, one per line,
// in its order, up to where the run stopped.

#include <string>
#include <vector>

#include "RunRecord.h"

namespace velmora::cli {

// The count label (once known), the range notice and the result texts of
// the stages that ran, each as the window shows it.
std::vector<std::string> WindowTexts(const TRunRecord& record, char separator);

// The result texts alone (no count, no notice), as the figure's legend takes
// them after the count.
std::vector<std::string> ResultTexts(const TAgreement& agreement, char separator);

}  // namespace velmora::cli
