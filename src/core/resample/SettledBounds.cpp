#include "resample/SettledBounds.h"

#include <algorithm>
#include <cmath>

namespace velmora {

catalogue::TRange RangeOf(TValueId id) {
  const catalogue::TValue* value = catalogue::ValueNamed(ValueName(id));
  if (!value || !value->range.numeric) return {true, -HUGE_VAL, HUGE_VAL};
  return value->range;
}

catalogue::TRange DifferenceRange(const catalogue::TRange& range) {
  return {true, range.lowest - range.highest, range.highest - range.lowest};
}

double ReplicateSlack(TValueId id, double value) {
  const double size = std::fabs(value);
  switch (id) {
    case TValueId::Rmse:
    case TValueId::Mae:
    case TValueId::MaxAbsError:
      return kReplicateAccuracy * size;
    default:
      return kReplicateAccuracy * std::max(1.0, size);
  }
}

TBounds Settled(TBounds bounds, double point, double slack, const catalogue::TRange& range) {
  // The replicates are not the point value's arithmetic: a bound this near
  // the point on its wrong side is the point within their accuracy.
  if (bounds.lower > point && bounds.lower - point <= slack) bounds.lower = point;
  if (bounds.upper < point && point - bounds.upper <= slack) bounds.upper = point;
  bounds.lower = std::clamp(bounds.lower, range.lowest, range.highest);
  bounds.upper = std::clamp(bounds.upper, range.lowest, range.highest);
  bounds.lower = std::min(bounds.lower, bounds.upper);
  return bounds;
}

}  // namespace velmora
