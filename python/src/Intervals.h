#pragma once
// The resampling's results as Python objects: bootstrap intervals of the
// agreement and report values with the share of resamples that define them,
// the share in which each criterion holds, the analytic intervals, and the
// comparison of models on the same resamples.

#include <pybind11/pybind11.h>

#include <string>

#include "resample/Intervals.h"

namespace velmora::python {

// The options from Python's arguments: the level in (0, 1), the resamples,
// the seed and "bca" or "percentile" (a ValueError otherwise).
TBootstrapOptions BootstrapOptionsOf(double level, std::int64_t resamples, std::uint64_t seed,
                                     const std::string& method);

pybind11::dict BootstrapDict(const TBootstrapIntervals& intervals);
pybind11::dict AnalyticDict(const TAgreementIntervals& intervals);
pybind11::list ComparisonList(const TComparison& comparison);

}  // namespace velmora::python
