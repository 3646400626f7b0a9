#include "Intervals.h"

#include <pybind11/stl.h>

#include <optional>
#include <span>

#include "Columns.h"

namespace py = pybind11;

namespace velmora::python {

namespace {

py::object Optional(const std::optional<double>& value) { return value ? py::object(py::float_(*value)) : py::none(); }

py::object BoundsOf(const std::optional<TBounds>& bounds) {
  return bounds ? py::object(py::make_tuple(bounds->lower, bounds->upper)) : py::none();
}

}  // namespace

TBootstrapOptions BootstrapOptionsOf(double level, std::int64_t resamples, std::uint64_t seed,
                                     const std::string& method) {
  TBootstrapOptions options;
  if (!(level > 0 && level < 1)) throw py::value_error("ci is a level between 0 and 1, such as 0.95");
  if (resamples < kMinResamples || resamples > kMaxResamples) {
    throw py::value_error("resamples is from " + std::to_string(kMinResamples) + " to " +
                          std::to_string(kMaxResamples) + ", not " + std::to_string(resamples));
  }
  if (method == "bca") {
    options.method = TIntervalMethod::Bca;
  } else if (method == "percentile") {
    options.method = TIntervalMethod::Percentile;
  } else {
    throw py::value_error("method must be \"bca\" or \"percentile\", not \"" + method + "\"");
  }
  options.level = level;
  options.resamples = resamples;
  options.seed = seed;
  options.report = true;
  return options;
}

py::dict BootstrapDict(const TBootstrapIntervals& intervals) {
  py::list values;
  for (const TValueInterval& v : intervals.values) {
    py::dict value;
    value["name"] = v.name;
    value["value"] = Optional(v.value);
    value["bounds"] = BoundsOf(v.bounds);
    value["why"] = v.bounds ? py::none() : py::object(py::str(v.why));
    value["percentile_fallback"] = v.percentile_fallback;
    value["undefined"] = v.undefined;
    values.append(value);
  }
  py::dict shares;
  for (const TCriterionShare& holds : intervals.holds) shares[py::str(holds.name)] = Optional(holds.share);
  py::dict result;
  result["level"] = intervals.options.level;
  result["method"] = IntervalMethodName(intervals.options.method);
  result["resamples"] = intervals.options.resamples;
  result["seed"] = intervals.options.seed;
  result["why"] = intervals.why;
  result["undefined"] = intervals.undefined;
  result["values"] = values;
  result["criteria_shares"] = shares;
  return result;
}

py::dict AnalyticDict(const TAgreementIntervals& a) {
  py::dict values;
  values["why"] = a.why;
  values["r_fisher"] = BoundsOf(a.r_fisher);
  values["r2_fisher"] = BoundsOf(a.r2_fisher);
  values["ccc_lin"] = BoundsOf(a.ccc_lin);
  values["bias"] = Optional(a.bias);
  values["sd"] = Optional(a.sd);
  values["loa"] = BoundsOf(a.loa);
  values["bias_ci"] = BoundsOf(a.bias_ci);
  values["loa_lower_ci"] = BoundsOf(a.loa_lower_ci);
  values["loa_upper_ci"] = BoundsOf(a.loa_upper_ci);
  values["c_b"] = Optional(a.c_b);
  values["location_shift"] = Optional(a.location_shift);
  values["scale_shift"] = Optional(a.scale_shift);
  return values;
}

py::list ComparisonList(const TComparison& comparison) {
  py::list models;
  for (const TModelComparison& model : comparison.models) {
    py::list differences;
    for (const TValueDifference& d : model.differences) {
      py::dict difference;
      difference["name"] = d.name;
      difference["difference"] = Optional(d.difference);
      difference["bounds"] = BoundsOf(d.bounds);
      difference["why"] = d.bounds ? py::none() : py::object(py::str(d.why));
      difference["percentile_fallback"] = d.percentile_fallback;
      difference["better"] = Optional(d.better);
      differences.append(difference);
    }
    py::dict values;
    values["differences"] = differences;
    values["best_rmse"] = Optional(model.best_rmse);
    values["best_ccc"] = Optional(model.best_ccc);
    models.append(values);
  }
  return models;
}

}  // namespace velmora::python
