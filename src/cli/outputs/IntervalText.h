#pragma once
// The intervals' outputs: "ccc = 0.9765 [0.9672, 0.9831]" texts (in a comma
// locale "0,9765 [0,9672; 0,9831]"), the block of text after the window's
// texts, the notes for standard error, and the JSON objects "ci",
// "agreement" and "comparison".

#include <optional>
#include <string>
#include <vector>

#include "resample/Intervals.h"
#include "resample/ShareText.h"

namespace velmora::cli {

// "[0.9672, 0.9831]", "[n/a]" without bounds.
std::string BoundsText(const std::optional<TBounds>& bounds, char separator);

// "0.9765 [0.9672, 0.9831]": the value (n/a when undefined) and its bounds,
// "[n/a]" without them; four decimals, `separator` as the decimal mark.
std::string ValueWithBounds(const std::optional<double>& value, const std::optional<TBounds>& bounds, char separator);

// The value's bounds among `intervals`' values by name, if it has any.
const TValueInterval* FindInterval(const TBootstrapIntervals& intervals, const std::string& name);

// "intervals: bca, level 0.95, 10000 resamples, seed 1" and its line end.
std::string IntervalHeading(const TBootstrapOptions& options, char separator);

// The block after the window's texts: a line naming the method, level,
// resamples and seed; the window's values with their bootstrap intervals;
// Fisher's and Lin's intervals; the agreement values and limits.
std::string IntervalText(const TBootstrapIntervals& intervals, const TAgreementIntervals& agreement, char separator);

// Sentences for standard error: no intervals and why, values whose BCa
// interval fell back to percentile, undefined resamples above 1 %.
std::vector<std::string> IntervalNotes(const TBootstrapIntervals& intervals);

std::string CiJson(const TBootstrapIntervals& intervals, const TAgreementIntervals& agreement);
std::string AgreementJson(const TAgreementIntervals& agreement);

// The comparison of several models: the text block and the JSON object.
// `names` are the models in order; `rows` the rows compared and `left_out`
// the rows without expr or some model's value.
std::string ComparisonText(const TComparison& comparison, const std::vector<std::string>& names, std::int64_t rows,
                           std::int64_t left_out, char separator);
std::string ComparisonJson(const TComparison& comparison, const std::vector<std::string>& names, std::int64_t rows,
                           std::int64_t left_out);

}  // namespace velmora::cli
