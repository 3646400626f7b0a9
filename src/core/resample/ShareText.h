#pragma once
// A share of resamples as the texts and the page show it: a percentage with
// one decimal, and "> 99.9 %" or "< 0.1 %" where a share short of 1 or above
// 0 would read as 100.0 % or 0.0 %.

#include <string>

namespace velmora {

// `share` (in [0, 1]) as "61.2 %", `separator` the decimal mark.
std::string ShareText(double share, char separator);

}  // namespace velmora
