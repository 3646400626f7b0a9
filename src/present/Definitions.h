#pragma once
// What the page's names stand for, from the catalogue: each value's typeset
// name, its formula (shown on hover and in the definitions) and the papers it
// rests on; the references with their DOIs.

#include <span>
#include <string_view>

#include "catalogue/Catalogue.h"

namespace velmora::present {

using TReference = catalogue::TReference;
// A value the page defines: one with a typeset name.
using TMetric = catalogue::TValue;

std::span<const TReference> References();
// The catalogue's values in the page's order of its definitions; only those
// with a typeset name (`html`) are the page's.
std::span<const TMetric> Metrics();

// The page's metric of `name` (one with a typeset name), or none.
const TMetric* MetricNamed(std::string_view name);
const TReference* ReferenceNamed(std::string_view key);

}  // namespace velmora::present
