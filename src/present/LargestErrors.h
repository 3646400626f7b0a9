#pragma once
// A cell's rows with the largest errors |calc − expr|, for the page's list of
// each test cell's worst-predicted compounds.

#include <cstddef>
#include <vector>

#include "HtmlPage.h"
#include "input/StudyColumns.h"
#include "study/Study.h"

namespace velmora::present {

// At most `count` of the cell's rows (those it kept) by |calc − expr|,
// largest first, a tie in the order of the rows; each with its line, its id
// with an id column, its values and its residual.
std::vector<TPageError> LargestErrors(const TStudyColumns& columns, const TStudyCell& cell, std::size_t count);

}  // namespace velmora::present
