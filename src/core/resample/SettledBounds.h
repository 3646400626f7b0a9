#pragma once
// The last step of every bootstrap bound: a bound past its point value by no
// more than the replicates' accuracy is set to the point value, each bound is
// clamped into the range its value can take, and the lower is at most the upper.

#include "catalogue/Catalogue.h"
#include "resample/Intervals.h"
#include "resample/ReplicateValues.h"

namespace velmora {

// The range of value `id`, as the catalogue states it.
catalogue::TRange RangeOf(TValueId id);

// The range of the difference of two values of `range`.
catalogue::TRange DifferenceRange(const catalogue::TRange& range);

// How far a replicate of `id` may lie from its resample's exact value near
// `value`: kReplicateAccuracy, relative above 1, and relative throughout for
// the values in the data's units (the errors).
double ReplicateSlack(TValueId id, double value);

// `bounds` around `point` settled: a lower bound above the point (an upper
// below it) by at most `slack` becomes the point, both are clamped into
// `range`, and the lower is at most the upper.
TBounds Settled(TBounds bounds, double point, double slack, const catalogue::TRange& range);

}  // namespace velmora
