// The report of a cell printed as velmora-stats --report prints it: one line
// per value, "name = text" with the names padded to one width and the
// window's number text (with intervals, each value's bounds after it), then
// one line per criterion with what it needs and the values it judged.

#include <Rcpp.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Study.h"
#include "report/Report.h"
#include "resample/ShareText.h"
#include "text/NumberText.h"
#include "text/TerminalSafe.h"

namespace {

constexpr const char* kNotAvailable = "n/a";

// The report's entries with the place of its largest error after its row.
std::vector<velmora::TReportEntry> EntriesOf(const velmora::TStudyCell& cell, bool with_id, const std::string& id) {
  const velmora::TReport& report = *cell.report;
  std::vector<velmora::TReportEntry> entries = velmora::ReportEntries(report);
  const auto row = std::find_if(entries.begin(), entries.end(), [](const velmora::TReportEntry& entry) {
    return std::strcmp(entry.name, "max_abs_error_row") == 0;
  });
  std::vector<velmora::TReportEntry> added;
  if (cell.max_error_line) {
    added.push_back({"max_abs_error_line", *cell.max_error_line, velmora::TUndefined::None});
  } else {
    added.push_back({"max_abs_error_line", std::monostate{}, report.max_abs_error.why});
  }
  if (with_id) {
    if (cell.max_error_id) {
      added.push_back({"max_abs_error_id", id.c_str(), velmora::TUndefined::None});
    } else {
      added.push_back({"max_abs_error_id", std::monostate{}, report.max_abs_error.why});
    }
  }
  entries.insert(row == entries.end() ? row : row + 1, added.begin(), added.end());
  return entries;
}

std::string ValueText(const velmora::TReportEntry& entry) {
  if (const auto* count = std::get_if<std::int64_t>(&entry.value)) return std::to_string(*count);
  if (const auto* number = std::get_if<double>(&entry.value)) return velmora::FormatResult(*number, 4, '.');
  if (const auto* word = std::get_if<const char*>(&entry.value)) return *word;
  return kNotAvailable;
}

std::string BoundsText(const std::optional<velmora::TBounds>& bounds) {
  if (!bounds) return "[n/a]";
  return "[" + velmora::FormatResult(bounds->lower, 4, '.') + ", " + velmora::FormatResult(bounds->upper, 4, '.') + "]";
}

const velmora::TValueInterval* FindInterval(const velmora::TBootstrapIntervals* intervals, const char* name) {
  if (!intervals) return nullptr;
  for (const velmora::TValueInterval& value : intervals->values) {
    if (value.name == name) return &value;
  }
  return nullptr;
}

std::string Verdict(const std::optional<bool>& met) {
  if (!met) return kNotAvailable;
  return *met ? "pass" : "fail";
}

std::string CriteriaText(const velmora::TReport& report, const std::map<std::string, velmora::TReportEntry>& entries,
                         const velmora::TBootstrapIntervals* intervals) {
  const auto v = [&](const char* name) { return std::string(name) + " = " + ValueText(entries.at(name)); };
  const auto holds = [&](std::size_t index) -> std::string {
    if (!intervals || index >= intervals->holds.size()) return "";
    const std::optional<double>& share = intervals->holds[index].share;
    return ", holds in " + (share ? velmora::ShareText(*share, '.') : std::string(kNotAvailable)) + " of resamples";
  };
  const auto line = [&](const char* name, const std::optional<bool>& met, const std::string& needs,
                        const std::string& values, std::size_t index) {
    return std::string(name) + ": " + Verdict(met) + " (needs " + needs + "; " + values + ")" + holds(index) + "\n";
  };
  const velmora::TCriteria& c = report.criteria;
  std::string text;
  text += line(
      "golbraikh_tropsha", c.golbraikh_tropsha,
      "r2 > 0.6, and r2_r0_2_ratio < 0.1 with 0.85 <= k <= 1.15, or r2_r0_2_prime_ratio < 0.1 with 0.85 <= "
      "k_prime <= 1.15",
      v("r2") + ", " + v("r2_r0_2_ratio") + ", " + v("k") + ", " + v("r2_r0_2_prime_ratio") + ", " + v("k_prime"), 0);
  text += line("r0_2_difference", c.r0_2_difference, "r0_2_difference < 0.3", v("r0_2_difference"), 1);
  text += line("rm2", c.rm2, "rm2_scaled_average > 0.5 and rm2_scaled_delta < 0.2",
               v("rm2_scaled_average") + ", " + v("rm2_scaled_delta"), 2);
  text += line("ccc", c.ccc, "ccc >= 0.85", v("ccc"), 3);
  text += line("q2", c.q2, "each defined one of q2_f1, q2_f2 and q2_f3 >= 0.70",
               v("q2_f1") + ", " + v("q2_f2") + ", " + v("q2_f3"), 4);
  return text;
}

}  // namespace

// Cell `index`'s report as the companion's text (NA without a report).
// [[Rcpp::export(name = ".vm_report_text")]]
Rcpp::CharacterVector VmReportText(SEXP study, int index) {
  const velmora::r::TStudyPointer held(study);
  const velmora::TStudyCell& cell = velmora::r::CellAt(*held, index);
  if (!cell.report) return Rcpp::CharacterVector::create(NA_STRING);
  const std::string id = cell.max_error_id ? velmora::TerminalSafe(*cell.max_error_id) : std::string();
  const std::vector<velmora::TReportEntry> entries = EntriesOf(cell, !held->columns.ids.empty(), id);
  const velmora::TBootstrapIntervals* intervals = cell.intervals ? &*cell.intervals : nullptr;
  std::size_t width = 0;
  for (const velmora::TReportEntry& entry : entries) width = std::max(width, std::strlen(entry.name));
  std::string text;
  std::map<std::string, velmora::TReportEntry> by_name;
  for (const velmora::TReportEntry& entry : entries) {
    by_name.emplace(entry.name, entry);
    text += entry.name + std::string(width - std::strlen(entry.name), ' ') + " = " + ValueText(entry);
    const velmora::TValueInterval* interval = FindInterval(intervals, entry.name);
    if (interval && std::holds_alternative<double>(entry.value)) text += " " + BoundsText(interval->bounds);
    text += "\n";
  }
  return Rcpp::CharacterVector::create(text + CriteriaText(*cell.report, by_name, intervals));
}
