#include "LongTable.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "text/Utf8.h"

namespace velmora::present {

namespace {

// The rows of one cell, each value's bootstrap bounds found by its name.
class TCellRows {
 public:
  explicit TCellRows(const TStudyCell& cell) : cell_(cell) {}

  void Bounded(std::string name, const std::optional<double>& value, const std::optional<TBounds>& bounds) {
    TLongRow& row = Add(std::move(name), value);
    row.bounded = cell_.agreement_intervals.has_value();
    if (bounds) row.lower = bounds->lower, row.upper = bounds->upper;
  }
  // A value under `name`, with the bootstrap's bounds of the value it
  // resamples as `resampled` (by default its name).
  void Number(std::string name, const std::optional<double>& value, std::string_view resampled = {}) {
    const TValueInterval* interval = Resampled(resampled.empty() ? std::string_view(name) : resampled);
    TLongRow& row = Add(std::move(name), value);
    row.bounded = interval != nullptr;
    if (interval && interval->bounds) row.lower = interval->bounds->lower, row.upper = interval->bounds->upper;
  }
  void Word(std::string name, std::optional<std::string> text) {
    Add(std::move(name), std::nullopt).text = text.value_or("");
  }
  void Verdict(std::string name, const std::optional<bool>& met) {
    TLongRow& row = Add(std::move(name), met ? std::optional<double>(*met ? 1 : 0) : std::nullopt);
    row.text = !met ? "n/a" : *met ? "pass" : "fail";
  }
  std::vector<TLongRow> Take() { return std::move(rows_); }

 private:
  TLongRow& Add(std::string name, const std::optional<double>& value) {
    TLongRow row;
    row.model = cell_.model;
    row.set = cell_.set;
    row.value_name = std::move(name);
    row.value = value;
    rows_.push_back(std::move(row));
    return rows_.back();
  }
  const TValueInterval* Resampled(std::string_view name) const {
    if (!cell_.intervals) return nullptr;
    for (const TValueInterval& v : cell_.intervals->values) {
      if (v.name == name) return &v;
    }
    return nullptr;
  }

  const TStudyCell& cell_;
  std::vector<TLongRow> rows_;
};

std::optional<double> Count(std::int64_t count) { return static_cast<double>(count); }

// The window's values; without a report its rm2 values too, under the
// report's names (with a report, the report's rows give them).
void AgreementRows(TCellRows& rows, const TStudyCell& cell) {
  const TExactValues& v = cell.agreement.exact;
  rows.Number("n", Count(cell.agreement.n));
  rows.Number("r", v.r);
  rows.Number("r2", v.r2);
  rows.Number("ccc", v.ccc);
  rows.Number("iic", v.iic);
  if (cell.report) return;
  rows.Number("rm2_average", v.rm2, "rm2");
  rows.Number("rm2_expr_on_calc", v.rm2_expr_on_calc);
  rows.Number("rm2_calc_on_expr", v.rm2_calc_on_expr);
  rows.Number("rm2_delta", v.delta_rm2, "delta_rm2");
}

void AnalyticRows(TCellRows& rows, const TExactValues& v, const TAgreementIntervals& a) {
  rows.Bounded("r_fisher", v.r, a.r_fisher);
  rows.Bounded("r2_fisher", v.r2, a.r2_fisher);
  rows.Bounded("ccc_lin", v.ccc, a.ccc_lin);
  rows.Bounded("bias", a.bias, a.bias_ci);
  rows.Number("sd", a.sd);
  rows.Bounded("loa_lower", a.loa ? std::optional<double>(a.loa->lower) : std::nullopt, a.loa_lower_ci);
  rows.Bounded("loa_upper", a.loa ? std::optional<double>(a.loa->upper) : std::nullopt, a.loa_upper_ci);
  rows.Number("c_b", a.c_b);
  rows.Number("location_shift", a.location_shift);
  rows.Number("scale_shift", a.scale_shift);
}

void PlaceRows(TCellRows& rows, const TStudyCell& cell, TPlaceRows places) {
  if (places.line || cell.max_error_line) {
    rows.Number("max_abs_error_line", cell.max_error_line ? Count(*cell.max_error_line) : std::nullopt);
  }
  if (places.id || cell.max_error_id) rows.Word("max_abs_error_id", cell.max_error_id);
}

void ReportRows(TCellRows& rows, const TStudyCell& cell, TPlaceRows places) {
  const std::vector<TReportEntry> entries = ReportEntries(*cell.report);
  for (std::size_t e = 1; e < entries.size(); ++e) {  // n is above
    const std::string name = entries[e].name;
    // r2 and ccc are above, the same exact values.
    if (name == "r2" || name == "ccc") continue;
    const auto& value = entries[e].value;
    if (const auto* count = std::get_if<std::int64_t>(&value)) {
      rows.Number(name, Count(*count));
    } else if (const auto* number = std::get_if<double>(&value)) {
      rows.Number(name, *number);
    } else if (const auto* word = std::get_if<const char*>(&value)) {
      rows.Word(name, std::string(*word));
    } else if (name == "mae_judgement") {
      rows.Word(name, std::nullopt);
    } else {
      rows.Number(name, std::nullopt);
    }
    if (name == "max_abs_error_row") PlaceRows(rows, cell, places);
  }
  const TCriteria& c = cell.report->criteria;
  rows.Verdict("criterion_golbraikh_tropsha", c.golbraikh_tropsha);
  rows.Verdict("criterion_r0_2_difference", c.r0_2_difference);
  rows.Verdict("criterion_rm2", c.rm2);
  rows.Verdict("criterion_ccc", c.ccc);
  rows.Verdict("criterion_q2", c.q2);
}

// A training cell's cross-validated values, with their bootstrap bounds.
void CrossValidatedRows(TCellRows& rows, const TCrossValidated& cv) {
  for (const char* name : kCrossValidatedNames) {
    std::optional<TBounds> bounds;
    if (cv.intervals) {
      for (const TValueInterval& v : cv.intervals->values) {
        if (v.name == name) bounds = v.bounds;
      }
    }
    rows.Bounded(name, CrossValidatedValue(cv, name).value, bounds);
  }
}

// The shortest text that reads back to the double (no stored value is
// infinite or not a number).
std::string Shortest(double value) {
  if (!std::isfinite(value)) return "null";
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

}  // namespace

std::vector<TLongRow> CellLongRows(const TStudyCell& cell, TPlaceRows places) {
  TCellRows rows(cell);
  AgreementRows(rows, cell);
  if (cell.agreement_intervals) AnalyticRows(rows, cell.agreement.exact, *cell.agreement_intervals);
  if (cell.report) {
    ReportRows(rows, cell, places);
    if (cell.intervals) {
      for (const TCriterionShare& share : cell.intervals->holds) rows.Number("holds_" + share.name, share.share);
    }
  }
  if (cell.cv) CrossValidatedRows(rows, *cell.cv);
  return rows.Take();
}

std::vector<TLongRow> ComparisonLongRows(const TStudyCell& cell) {
  std::vector<TLongRow> rows;
  if (!cell.comparison || cell.compared.empty()) return rows;
  const std::string& reference = cell.compared.front();
  const auto add = [&](const std::string& model, std::string name, const std::optional<double>& value) -> TLongRow& {
    TLongRow row;
    row.model = model;
    row.set = cell.set;
    row.value_name = std::move(name);
    row.value = value;
    row.reference = reference;
    rows.push_back(std::move(row));
    return rows.back();
  };
  const std::vector<TModelComparison>& models = cell.comparison->models;
  for (std::size_t m = 0; m < cell.compared.size(); ++m) {
    const std::string& model = cell.compared[m];
    add(model, "comparison_rows", Count(cell.compared_rows));
    add(model, "comparison_left_out", Count(cell.comparison_left_out));
    if (m >= models.size()) continue;
    add(model, "best_share_rmse", models[m].best_rmse);
    add(model, "best_share_ccc", models[m].best_ccc);
    const std::vector<TValueDifference>& differences = models[m].differences;
    const bool with_report = std::any_of(differences.begin(), differences.end(),
                                         [](const TValueDifference& d) { return d.name == "rm2_average"; });
    for (const TValueDifference& d : differences) {
      // The window's rm2 is the report's rm2_average: once, by that name.
      if (d.name == "rm2" && with_report) continue;
      const std::string name = d.name == "rm2" ? "rm2_average" : d.name;
      TLongRow& row = add(model, name + "_minus_reference", d.difference);
      row.bounded = true;
      if (d.bounds) row.lower = d.bounds->lower, row.upper = d.bounds->upper;
      add(model, "better_share_" + name, d.better);
    }
  }
  return rows;
}

std::vector<TLongRow> LongRows(const TStudy& study, TPlaceRows places) {
  std::vector<TLongRow> rows;
  for (const TStudyCell& cell : study.cells) {
    for (TLongRow& row : CellLongRows(cell, places)) rows.push_back(std::move(row));
  }
  for (const TStudyCell& cell : study.cells) {
    for (TLongRow& row : ComparisonLongRows(cell)) rows.push_back(std::move(row));
  }
  return rows;
}

std::string LongTableHeader(char delimiter) {
  std::string text;
  for (const char* name : {"file", "model", "set", "value_name", "value", "lower", "upper", "text", "reference"}) {
    if (!text.empty()) text += delimiter;
    text += name;
  }
  return text + "\n";
}

std::string NumberField(const std::optional<double>& value) { return value ? Shortest(*value) : ""; }

std::string TextField(const std::string& text, char delimiter) {
  const std::string utf8 = AsUtf8(text);
  if (utf8.find_first_of(std::string{delimiter, '"', '\n', '\r'}) == std::string::npos) return utf8;
  std::string quoted = "\"";
  for (const char c : utf8) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string LongTableText(const std::string& file, const TStudy& study, char delimiter) {
  std::string text;
  const std::string file_field = TextField(file, delimiter) + delimiter;
  for (const TLongRow& row : LongRows(study, TPlaceRows{})) {
    text += file_field + TextField(row.model, delimiter) + delimiter + TextField(row.set.value_or(""), delimiter) +
            delimiter + row.value_name + delimiter + NumberField(row.value) + delimiter + NumberField(row.lower) +
            delimiter + NumberField(row.upper) + delimiter + TextField(row.text, delimiter) + delimiter +
            TextField(row.reference, delimiter) + "\n";
  }
  return text;
}

}  // namespace velmora::present
