#include "outputs/StudyTable.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "TerminalText.h"
#include "numeric/Failure.h"
#include "outputs/IntervalText.h"
#include "resample/ShareText.h"
#include "text/NumberText.h"

namespace velmora::cli {

namespace {

constexpr const char* kNotAvailable = "n/a";

std::string Number(const std::optional<double>& value, char separator) {
  return value ? FormatResult(*value, 4, separator) : kNotAvailable;
}

// A cell's value, followed by its bounds when the cell has intervals.
std::string WithBounds(const TStudyCell& cell, const char* name, const std::optional<double>& value, char separator) {
  const TValueInterval* interval = cell.intervals ? FindInterval(*cell.intervals, name) : nullptr;
  if (!interval || !value) return Number(value, separator);
  return Number(value, separator) + " " + BoundsText(interval->bounds, separator);
}

std::string Verdict(const std::optional<bool>& met) {
  if (!met) return kNotAvailable;
  return *met ? "pass" : "fail";
}

// A cell's analytic value with its bounds (none without the intervals).
using TAnalytic = std::optional<double> (*)(const TExactValues&, const TAgreementIntervals&);
using TAnalyticBounds = std::optional<TBounds> (*)(const TAgreementIntervals&);
struct TAnalyticRow {
  const char* name;
  TAnalytic value;
  TAnalyticBounds bounds;  // none: the value alone
};

std::optional<double> LoaLower(const TAgreementIntervals& a) {
  return a.loa ? std::optional<double>(a.loa->lower) : std::nullopt;
}
std::optional<double> LoaUpper(const TAgreementIntervals& a) {
  return a.loa ? std::optional<double>(a.loa->upper) : std::nullopt;
}

// The one-model output's block of intervals after the window's values:
// Fisher's and Lin's intervals, Bland and Altman's values and Lin's terms.
constexpr TAnalyticRow kAnalyticRows[] = {
    {"r_fisher", [](const TExactValues& v, const TAgreementIntervals&) { return v.r; },
     [](const TAgreementIntervals& a) { return a.r_fisher; }},
    {"r2_fisher", [](const TExactValues& v, const TAgreementIntervals&) { return v.r2; },
     [](const TAgreementIntervals& a) { return a.r2_fisher; }},
    {"ccc_lin", [](const TExactValues& v, const TAgreementIntervals&) { return v.ccc; },
     [](const TAgreementIntervals& a) { return a.ccc_lin; }},
    {"bias", [](const TExactValues&, const TAgreementIntervals& a) { return a.bias; },
     [](const TAgreementIntervals& a) { return a.bias_ci; }},
    {"sd", [](const TExactValues&, const TAgreementIntervals& a) { return a.sd; }, nullptr},
    {"loa_lower", [](const TExactValues&, const TAgreementIntervals& a) { return LoaLower(a); },
     [](const TAgreementIntervals& a) { return a.loa_lower_ci; }},
    {"loa_upper", [](const TExactValues&, const TAgreementIntervals& a) { return LoaUpper(a); },
     [](const TAgreementIntervals& a) { return a.loa_upper_ci; }},
    {"c_b", [](const TExactValues&, const TAgreementIntervals& a) { return a.c_b; }, nullptr},
    {"location_shift", [](const TExactValues&, const TAgreementIntervals& a) { return a.location_shift; }, nullptr},
    {"scale_shift", [](const TExactValues&, const TAgreementIntervals& a) { return a.scale_shift; }, nullptr},
};

std::string AnalyticText(const TStudyCell& cell, const TAnalyticRow& row, char separator) {
  if (!cell.agreement_intervals) return kNotAvailable;
  const TAgreementIntervals& a = *cell.agreement_intervals;
  const std::optional<double> value = row.value(cell.agreement.exact, a);
  return row.bounds ? ValueWithBounds(value, row.bounds(a), separator) : Number(value, separator);
}

// The share of resamples in which criterion `index` holds: "72.0 %".
std::string HoldsText(const TStudyCell& cell, std::size_t index, char separator) {
  if (!cell.intervals || index >= cell.intervals->holds.size()) return kNotAvailable;
  const std::optional<double>& share = cell.intervals->holds[index].share;
  return share ? ShareText(*share, separator) : kNotAvailable;
}

// The width of a text as shown: its UTF-8 characters.
std::size_t Width(const std::string& text) {
  std::size_t width = 0;
  for (const char c : text) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return width;
}

}  // namespace

std::string StudyTableText(const TStudy& study, char separator) {
  // rows[r][0] is the row's name, rows[r][1 + c] the text of cell c.
  std::vector<std::vector<std::string>> rows;
  const auto row = [&](std::string name, auto text_of) {
    std::vector<std::string> line{std::move(name)};
    for (const TStudyCell& cell : study.cells) line.push_back(text_of(cell));
    rows.push_back(std::move(line));
  };
  std::vector<std::string> heading{""};
  for (const TStudyCell& cell : study.cells) heading.push_back(TerminalText(CellHeading(cell)));
  rows.push_back(heading);
  row("n", [](const TStudyCell& c) { return std::to_string(c.agreement.n); });
  row("R2", [&](const TStudyCell& c) { return WithBounds(c, "r2", c.agreement.exact.r2, separator); });
  row("CCC", [&](const TStudyCell& c) { return WithBounds(c, "ccc", c.agreement.exact.ccc, separator); });
  row("IIC", [&](const TStudyCell& c) { return WithBounds(c, "iic", c.agreement.exact.iic, separator); });
  row("<Rm^2>", [&](const TStudyCell& c) { return WithBounds(c, "rm2", c.agreement.exact.rm2, separator); });
  const bool with_intervals = std::any_of(study.cells.begin(), study.cells.end(),
                                          [](const TStudyCell& c) { return c.agreement_intervals.has_value(); });
  if (with_intervals) {
    row("r", [&](const TStudyCell& c) { return WithBounds(c, "r", c.agreement.exact.r, separator); });
    for (const TAnalyticRow& analytic : kAnalyticRows) {
      row(analytic.name, [&](const TStudyCell& c) { return AnalyticText(c, analytic, separator); });
    }
  }
  const bool with_report = !study.cells.empty() && study.cells.front().report;
  if (with_report) {
    const std::vector<TReportEntry> names = ReportEntries(*study.cells.front().report);
    for (std::size_t e = 1; e < names.size(); ++e) {  // n is above
      row(names[e].name, [&](const TStudyCell& c) -> std::string {
        const TReportEntry entry = ReportEntries(*c.report)[e];
        if (const auto* count = std::get_if<std::int64_t>(&entry.value)) return std::to_string(*count);
        if (const auto* number = std::get_if<double>(&entry.value))
          return WithBounds(c, entry.name, *number, separator);
        if (const auto* word = std::get_if<const char*>(&entry.value)) return *word;
        return kNotAvailable;
      });
      if (std::string_view(names[e].name) != "max_abs_error_row") continue;
      row("max_abs_error_line", [](const TStudyCell& c) -> std::string {
        return c.max_error_line ? std::to_string(*c.max_error_line) : kNotAvailable;
      });
      const bool with_id = std::any_of(study.cells.begin(), study.cells.end(),
                                       [](const TStudyCell& c) { return c.max_error_id.has_value(); });
      if (with_id) {
        row("max_abs_error_id", [](const TStudyCell& c) -> std::string {
          return c.max_error_id ? TerminalText(*c.max_error_id) : kNotAvailable;
        });
      }
    }
    row("criterion_golbraikh_tropsha",
        [](const TStudyCell& c) { return Verdict(c.report->criteria.golbraikh_tropsha); });
    row("criterion_r0_2_difference", [](const TStudyCell& c) { return Verdict(c.report->criteria.r0_2_difference); });
    row("criterion_rm2", [](const TStudyCell& c) { return Verdict(c.report->criteria.rm2); });
    row("criterion_ccc", [](const TStudyCell& c) { return Verdict(c.report->criteria.ccc); });
    row("criterion_q2", [](const TStudyCell& c) { return Verdict(c.report->criteria.q2); });
    const auto first = std::find_if(study.cells.begin(), study.cells.end(),
                                    [](const TStudyCell& c) { return c.intervals.has_value(); });
    if (first != study.cells.end()) {
      const std::vector<TCriterionShare>& shares = first->intervals->holds;
      for (std::size_t s = 0; s < shares.size(); ++s) {
        row("holds_" + shares[s].name, [&](const TStudyCell& c) { return HoldsText(c, s, separator); });
      }
    }
  }
  // The training cells' cross-validated values; blank in the other cells.
  const bool with_cv = std::any_of(study.cells.begin(), study.cells.end(), [](const TStudyCell& c) { return c.cv; });
  for (const char* name : with_cv ? std::span(kCrossValidatedNames) : std::span<const char* const>()) {
    row(name, [&](const TStudyCell& c) -> std::string {
      if (!c.cv) return "";
      const TValueInterval* interval = c.cv->intervals ? FindInterval(*c.cv->intervals, name) : nullptr;
      const std::optional<double>& value = CrossValidatedValue(*c.cv, name).value;
      return Number(value, separator) + (interval && value ? " " + BoundsText(interval->bounds, separator) : "");
    });
  }
  const bool any_failed = std::any_of(study.cells.begin(), study.cells.end(),
                                      [](const TStudyCell& c) { return c.agreement.Failure().has_value(); });
  if (any_failed) {
    row("error", [](const TStudyCell& c) {
      if (c.agreement.n == 0) return std::string("no rows");
      const auto& failure = c.agreement.Failure();
      return failure ? TerminalText(ErrorBoxText(failure->message)) : std::string();
    });
  }
  // Names left-aligned, cells right-aligned, two blanks apart.
  std::vector<std::size_t> widths(rows.front().size(), 0);
  for (const auto& line : rows) {
    for (std::size_t i = 0; i < line.size(); ++i) widths[i] = std::max(widths[i], Width(line[i]));
  }
  std::string text;
  for (const auto& line : rows) {
    std::string out = line[0] + std::string(widths[0] - Width(line[0]), ' ');
    for (std::size_t i = 1; i < line.size(); ++i) out += "  " + std::string(widths[i] - Width(line[i]), ' ') + line[i];
    while (!out.empty() && out.back() == ' ') out.pop_back();
    text += out + "\n";
  }
  return text;
}

}  // namespace velmora::cli
