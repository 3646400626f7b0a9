#include "Definitions.h"

namespace velmora::present {

std::span<const TReference> References() { return catalogue::References(); }
std::span<const TMetric> Metrics() { return catalogue::Values(); }

const TMetric* MetricNamed(std::string_view name) {
  const TMetric* metric = catalogue::ValueNamed(name);
  return metric && !metric->html.empty() ? metric : nullptr;
}

const TReference* ReferenceNamed(std::string_view key) { return catalogue::ReferenceNamed(key); }

}  // namespace velmora::present
