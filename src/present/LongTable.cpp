#include "LongTable.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "text/Utf8.h"

namespace velmora::present {

namespace {

const char* Verdict(const std::optional<bool>& met) {
  if (!met) return "n/a";
  return *met ? "pass" : "fail";
}

TLongValue Number(const std::optional<double>& value) {
  if (!value) return std::monostate{};
  return *value;
}

// The rows of one cell, each value's bootstrap bounds found by its name.
class TCellRows {
 public:
  explicit TCellRows(const TStudyCell& cell) : cell_(cell) {}

  void Bounded(std::string name, TLongValue value, const std::optional<TBounds>& bounds) {
    TLongRow row{std::move(name), std::move(value), std::nullopt, std::nullopt};
    if (bounds) row.lower = bounds->lower, row.upper = bounds->upper;
    rows_.push_back(std::move(row));
  }
  void Row(std::string name, TLongValue value) {
    std::optional<TBounds> bounds = BootstrapBounds(name);
    Bounded(std::move(name), std::move(value), bounds);
  }
  std::vector<TLongRow> Take() { return std::move(rows_); }

 private:
  std::optional<TBounds> BootstrapBounds(std::string_view name) const {
    if (!cell_.intervals) return std::nullopt;
    for (const TValueInterval& v : cell_.intervals->values) {
      if (v.name == name) return v.bounds;
    }
    return std::nullopt;
  }

  const TStudyCell& cell_;
  std::vector<TLongRow> rows_;
};

void AgreementRows(TCellRows& rows, const TStudyCell& cell) {
  const TExactValues& v = cell.agreement.exact;
  rows.Row("n", std::int64_t{cell.agreement.n});
  rows.Row("r", Number(v.r));
  rows.Row("r2", Number(v.r2));
  rows.Row("ccc", Number(v.ccc));
  rows.Row("iic", Number(v.iic));
  rows.Row("rm2", Number(v.rm2));
  rows.Row("rm2_expr_on_calc", Number(v.rm2_expr_on_calc));
  rows.Row("rm2_calc_on_expr", Number(v.rm2_calc_on_expr));
  rows.Row("delta_rm2", Number(v.delta_rm2));
}

void AnalyticRows(TCellRows& rows, const TExactValues& v, const TAgreementIntervals& a) {
  rows.Bounded("r_fisher", Number(v.r), a.r_fisher);
  rows.Bounded("r2_fisher", Number(v.r2), a.r2_fisher);
  rows.Bounded("ccc_lin", Number(v.ccc), a.ccc_lin);
  rows.Bounded("bias", Number(a.bias), a.bias_ci);
  rows.Row("sd", Number(a.sd));
  rows.Bounded("loa_lower", Number(a.loa ? std::optional<double>(a.loa->lower) : std::nullopt), a.loa_lower_ci);
  rows.Bounded("loa_upper", Number(a.loa ? std::optional<double>(a.loa->upper) : std::nullopt), a.loa_upper_ci);
  rows.Row("c_b", Number(a.c_b));
  rows.Row("location_shift", Number(a.location_shift));
  rows.Row("scale_shift", Number(a.scale_shift));
}

TLongValue EntryValue(const TReportEntry& entry) {
  if (const auto* count = std::get_if<std::int64_t>(&entry.value)) return *count;
  if (const auto* number = std::get_if<double>(&entry.value)) return *number;
  if (const auto* word = std::get_if<const char*>(&entry.value)) return std::string(*word);
  return std::monostate{};
}

void PlaceRows(TCellRows& rows, const TStudyCell& cell, TPlaceRows places) {
  if (places.line || cell.max_error_line) {
    rows.Row("max_abs_error_line",
             cell.max_error_line ? TLongValue(std::int64_t{*cell.max_error_line}) : TLongValue(std::monostate{}));
  }
  if (places.id || cell.max_error_id) {
    rows.Row("max_abs_error_id", cell.max_error_id ? TLongValue(*cell.max_error_id) : TLongValue(std::monostate{}));
  }
}

void ReportRows(TCellRows& rows, const TStudyCell& cell, TPlaceRows places) {
  const std::vector<TReportEntry> entries = ReportEntries(*cell.report);
  for (std::size_t e = 1; e < entries.size(); ++e) {  // n is above
    const std::string_view name = entries[e].name;
    // r2 and ccc are above, the same exact values.
    if (name == "r2" || name == "ccc") continue;
    rows.Row(std::string(name), EntryValue(entries[e]));
    if (name == "max_abs_error_row") PlaceRows(rows, cell, places);
  }
  const TCriteria& c = cell.report->criteria;
  rows.Row("criterion_golbraikh_tropsha", std::string(Verdict(c.golbraikh_tropsha)));
  rows.Row("criterion_r0_2_difference", std::string(Verdict(c.r0_2_difference)));
  rows.Row("criterion_rm2", std::string(Verdict(c.rm2)));
  rows.Row("criterion_ccc", std::string(Verdict(c.ccc)));
  rows.Row("criterion_q2", std::string(Verdict(c.q2)));
}

std::string Field(const std::string& text, char delimiter) {
  if (text.find_first_of(std::string{delimiter, '"', '\n', '\r'}) == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// The shortest text that reads back to the double (no stored value is
// infinite or not a number).
std::string Shortest(double value) {
  if (!std::isfinite(value)) return "null";
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

std::string ValueText(const TLongValue& value) {
  if (const auto* count = std::get_if<std::int64_t>(&value)) return std::to_string(*count);
  if (const auto* number = std::get_if<double>(&value)) return Shortest(*number);
  if (const auto* word = std::get_if<std::string>(&value)) return AsUtf8(*word);
  return "";
}

std::string BoundText(const std::optional<double>& bound) { return bound ? Shortest(*bound) : ""; }

}  // namespace

std::vector<TLongRow> LongRows(const TStudyCell& cell, TPlaceRows places) {
  TCellRows rows(cell);
  AgreementRows(rows, cell);
  if (cell.agreement_intervals) AnalyticRows(rows, cell.agreement.exact, *cell.agreement_intervals);
  if (!cell.report) return rows.Take();
  ReportRows(rows, cell, places);
  if (cell.intervals) {
    for (const TCriterionShare& share : cell.intervals->holds) rows.Row("holds_" + share.name, Number(share.share));
  }
  return rows.Take();
}

std::string LongTableHeader(char delimiter) {
  std::string text;
  for (const char* name : {"file", "model", "set", "value_name", "value", "lower", "upper"}) {
    if (!text.empty()) text += delimiter;
    text += name;
  }
  return text + "\n";
}

std::string LongTableText(const std::string& file, const TStudy& study, char delimiter) {
  std::string text;
  for (const TStudyCell& cell : study.cells) {
    const std::string prefix = Field(AsUtf8(file), delimiter) + delimiter + Field(AsUtf8(cell.model), delimiter) +
                               delimiter + Field(AsUtf8(cell.set.value_or("")), delimiter) + delimiter;
    for (const TLongRow& row : LongRows(cell, TPlaceRows{})) {
      text += prefix + row.value_name + delimiter + Field(ValueText(row.value), delimiter) + delimiter +
              BoundText(row.lower) + delimiter + BoundText(row.upper) + "\n";
    }
  }
  return text;
}

}  // namespace velmora::present
