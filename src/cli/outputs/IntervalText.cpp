#include "outputs/IntervalText.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <utility>

#include "outputs/JsonLine.h"
#include "resample/ReplicateValues.h"
#include "text/NumberText.h"

namespace velmora::cli {

namespace {

constexpr const char* kNotAvailable = "n/a";

std::string Number(const std::optional<double>& value, char separator) {
  return value ? FormatResult(*value, 4, separator) : kNotAvailable;
}

std::string JsonNumber(const std::optional<double>& value) { return value ? ShortestNumberText(*value) : "null"; }

std::string JsonBounds(const std::optional<TBounds>& bounds) {
  if (!bounds) return "null";
  return "[" + ShortestNumberText(bounds->lower) + "," + ShortestNumberText(bounds->upper) + "]";
}

std::string JsonString(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Writes `"key":value` members joined by commas.
class TMembers {
 public:
  void Add(const std::string& key, const std::string& value) {
    if (!text_.empty()) text_ += ",";
    text_ += JsonString(key) + ":" + value;
  }
  std::string Object() const { return "{" + text_ + "}"; }

 private:
  std::string text_;
};

// Lines "name = text" with the names padded to one width.
std::string Aligned(const std::vector<std::pair<std::string, std::string>>& lines) {
  std::size_t width = 0;
  for (const auto& line : lines) width = std::max(width, line.first.size());
  std::string text;
  for (const auto& [name, value] : lines) text += name + std::string(width - name.size(), ' ') + " = " + value + "\n";
  return text;
}

std::string LevelText(double level) { return ShortestNumberText(level); }

}  // namespace

std::string BoundsText(const std::optional<TBounds>& bounds, char separator) {
  if (!bounds) return "[n/a]";
  // A comma locale separates the bounds with a semicolon.
  const char* between = separator == ',' ? "; " : ", ";
  return "[" + FormatResult(bounds->lower, 4, separator) + between + FormatResult(bounds->upper, 4, separator) + "]";
}

std::string ValueWithBounds(const std::optional<double>& value, const std::optional<TBounds>& bounds, char separator) {
  return Number(value, separator) + " " + BoundsText(bounds, separator);
}

const TValueInterval* FindInterval(const TBootstrapIntervals& intervals, const std::string& name) {
  for (const TValueInterval& value : intervals.values) {
    if (value.name == name) return &value;
  }
  return nullptr;
}

std::string IntervalHeading(const TBootstrapOptions& o, char separator) {
  std::string level = LevelText(o.level);
  std::replace(level.begin(), level.end(), '.', separator);
  return "intervals: " + std::string(IntervalMethodName(o.method)) + ", level " + level + ", " +
         std::to_string(o.resamples) + " resamples, seed " + std::to_string(o.seed) + "\n";
}

std::string IntervalText(const TBootstrapIntervals& intervals, const TAgreementIntervals& a, char separator) {
  std::string text = IntervalHeading(intervals.options, separator);
  std::vector<std::pair<std::string, std::string>> lines;
  for (std::size_t v = 0; v < intervals.values.size() && v < kWindowValueCount; ++v) {
    const TValueInterval& value = intervals.values[v];
    lines.emplace_back(value.name, ValueWithBounds(value.value, value.bounds, separator));
  }
  const auto point = [&](const char* name) -> std::optional<double> {
    const TValueInterval* value = FindInterval(intervals, name);
    return value ? value->value : std::nullopt;
  };
  lines.emplace_back("r_fisher", ValueWithBounds(point("r"), a.r_fisher, separator));
  lines.emplace_back("r2_fisher", ValueWithBounds(point("r2"), a.r2_fisher, separator));
  lines.emplace_back("ccc_lin", ValueWithBounds(point("ccc"), a.ccc_lin, separator));
  lines.emplace_back("bias", ValueWithBounds(a.bias, a.bias_ci, separator));
  lines.emplace_back("sd", Number(a.sd, separator));
  lines.emplace_back("loa_lower", ValueWithBounds(a.loa ? std::optional<double>(a.loa->lower) : std::nullopt,
                                                  a.loa_lower_ci, separator));
  lines.emplace_back("loa_upper", ValueWithBounds(a.loa ? std::optional<double>(a.loa->upper) : std::nullopt,
                                                  a.loa_upper_ci, separator));
  lines.emplace_back("c_b", Number(a.c_b, separator));
  lines.emplace_back("location_shift", Number(a.location_shift, separator));
  lines.emplace_back("scale_shift", Number(a.scale_shift, separator));
  return text + Aligned(lines);
}

std::vector<std::string> IntervalNotes(const TBootstrapIntervals& intervals) {
  std::vector<std::string> notes;
  if (intervals.why) {
    notes.push_back("no intervals: " + *intervals.why + ".");
    return notes;
  }
  std::vector<std::string> fallback;
  for (const TValueInterval& value : intervals.values) {
    if (value.percentile_fallback && value.bounds) fallback.push_back(value.name);
  }
  if (!fallback.empty()) {
    std::string names = fallback.front();
    for (std::size_t i = 1; i < fallback.size(); ++i)
      names += (i + 1 == fallback.size() ? " and " : ", ") + fallback[i];
    notes.push_back("the BCa interval of " + names +
                    " is a percentile one: the jackknife or the bias correction is degenerate.");
  }
  const std::int64_t resamples = intervals.options.resamples;
  if (intervals.undefined * 100 > resamples) {
    notes.push_back(std::to_string(intervals.undefined) + " of " + std::to_string(resamples) +
                    " resamples are undefined (a column of one value, say) and left out.");
  }
  return notes;
}

std::string CiJson(const TBootstrapIntervals& intervals, const TAgreementIntervals& a) {
  const TBootstrapOptions& o = intervals.options;
  TMembers ci;
  ci.Add("level", ShortestNumberText(o.level));
  ci.Add("method", JsonString(IntervalMethodName(o.method)));
  ci.Add("resamples", std::to_string(o.resamples));
  ci.Add("seed", std::to_string(o.seed));
  TMembers values, reasons;
  std::string fallback;
  for (const TValueInterval& value : intervals.values) {
    values.Add(value.name, JsonBounds(value.bounds));
    if (!value.bounds && !value.why.empty()) reasons.Add(value.name, JsonString(value.why));
    if (value.percentile_fallback && value.bounds) fallback += (fallback.empty() ? "" : ",") + JsonString(value.name);
  }
  ci.Add("values", values.Object());
  TMembers holds;
  for (const TCriterionShare& share : intervals.holds) holds.Add(share.name, JsonNumber(share.share));
  ci.Add("holds", holds.Object());
  ci.Add("undefined", std::to_string(intervals.undefined));
  ci.Add("percentile_fallback", "[" + fallback + "]");
  ci.Add("why", reasons.Object());
  ci.Add("r_fisher", JsonBounds(a.r_fisher));
  ci.Add("r2_fisher", JsonBounds(a.r2_fisher));
  ci.Add("ccc_lin", JsonBounds(a.ccc_lin));
  return ci.Object();
}

std::string AgreementJson(const TAgreementIntervals& a) {
  TMembers m;
  m.Add("bias", JsonNumber(a.bias));
  m.Add("sd", JsonNumber(a.sd));
  m.Add("loa", JsonBounds(a.loa));
  m.Add("bias_ci", JsonBounds(a.bias_ci));
  m.Add("loa_lower_ci", JsonBounds(a.loa_lower_ci));
  m.Add("loa_upper_ci", JsonBounds(a.loa_upper_ci));
  m.Add("c_b", JsonNumber(a.c_b));
  m.Add("location_shift", JsonNumber(a.location_shift));
  m.Add("scale_shift", JsonNumber(a.scale_shift));
  return m.Object();
}

std::string ComparisonText(const TComparison& comparison, const std::vector<std::string>& names, std::int64_t rows,
                           std::int64_t left_out, char separator) {
  if (names.empty()) return "";
  std::string text = "comparison with " + names.front() + " on " + std::to_string(rows) + " rows (" +
                     std::to_string(left_out) + " left out without every model's value)\n";
  // Without intervals the differences of the point values still follow.
  if (comparison.why) text += "no intervals: " + *comparison.why + "\n";
  for (std::size_t m = 0; m < comparison.models.size() && m < names.size(); ++m) {
    const TModelComparison& model = comparison.models[m];
    const auto share = [&](const std::optional<double>& s) { return s ? ShareText(*s, separator) : kNotAvailable; };
    text += names[m] + ": best on rmse in " + share(model.best_rmse) + ", on ccc in " + share(model.best_ccc) +
            " of resamples\n";
    std::vector<std::pair<std::string, std::string>> lines;
    for (const TValueDifference& d : model.differences) {
      lines.emplace_back("  " + d.name + " - " + names.front(),
                         ValueWithBounds(d.difference, d.bounds, separator) + ", better in " + share(d.better));
    }
    text += Aligned(lines);
  }
  return text;
}

std::string ComparisonJson(const TComparison& comparison, const std::vector<std::string>& names, std::int64_t rows,
                           std::int64_t left_out) {
  TMembers c;
  c.Add("first", JsonString(names.empty() ? "" : names.front()));
  c.Add("rows", std::to_string(rows));
  c.Add("left_out", std::to_string(left_out));
  c.Add("why", comparison.why ? JsonString(*comparison.why) : "null");
  std::string models;
  for (std::size_t m = 0; m < comparison.models.size() && m < names.size(); ++m) {
    const TModelComparison& model = comparison.models[m];
    TMembers entry;
    entry.Add("model", JsonString(names[m]));
    entry.Add("best_rmse", JsonNumber(model.best_rmse));
    entry.Add("best_ccc", JsonNumber(model.best_ccc));
    TMembers differences;
    for (const TValueDifference& d : model.differences) {
      TMembers one;
      one.Add("difference", JsonNumber(d.difference));
      one.Add("ci", JsonBounds(d.bounds));
      one.Add("better", JsonNumber(d.better));
      differences.Add(d.name, one.Object());
    }
    if (m > 0) entry.Add("differences", differences.Object());
    models += (models.empty() ? "" : ",") + entry.Object();
  }
  c.Add("models", "[" + models + "]");
  return c.Object();
}

}  // namespace velmora::cli
