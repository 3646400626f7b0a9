#include "outputs/ReportText.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "TerminalText.h"
#include "outputs/IntervalText.h"
#include "outputs/JsonLine.h"
#include "text/NumberText.h"

namespace velmora::cli {

namespace {

constexpr const char* kNotAvailable = "n/a";
constexpr const char* kIdName = "max_abs_error_id";

// The report's values with the place of the largest error after its row;
// the id's entry points to `id_text`.
std::vector<TReportEntry> EntriesWithPlace(const TReport& report, const TLargestErrorPlace& place,
                                           const std::string& id_text) {
  std::vector<TReportEntry> entries = ReportEntries(report);
  const auto row = std::find_if(entries.begin(), entries.end(), [](const TReportEntry& entry) {
    return std::strcmp(entry.name, "max_abs_error_row") == 0;
  });
  std::vector<TReportEntry> added;
  if (place.line) {
    added.push_back({"max_abs_error_line", *place.line, TUndefined::None});
  } else {
    added.push_back({"max_abs_error_line", std::monostate{}, report.max_abs_error.why});
  }
  if (place.with_id) {
    if (place.id) {
      added.push_back({kIdName, id_text.c_str(), TUndefined::None});
    } else {
      added.push_back({kIdName, std::monostate{}, report.max_abs_error.why});
    }
  }
  entries.insert(row == entries.end() ? row : row + 1, added.begin(), added.end());
  return entries;
}

std::string ValueText(const TReportEntry& entry, char separator) {
  if (const auto* count = std::get_if<std::int64_t>(&entry.value)) return std::to_string(*count);
  if (const auto* number = std::get_if<double>(&entry.value)) return FormatResult(*number, 4, separator);
  if (const auto* word = std::get_if<const char*>(&entry.value)) return *word;
  return kNotAvailable;
}

// A threshold as written, with the locale's decimal separator.
std::string ThresholdText(std::string text, char separator) {
  std::replace(text.begin(), text.end(), '.', separator);
  return text;
}

class TCriterionText {
 public:
  TCriterionText(const std::map<std::string, TReportEntry>& entries, char separator)
      : entries_(entries), separator_(separator) {}
  // "name = text".
  std::string Value(const char* name) const {
    return std::string(name) + " = " + ValueText(entries_.at(name), separator_);
  }

 private:
  const std::map<std::string, TReportEntry>& entries_;
  char separator_;
};

std::string Verdict(const std::optional<bool>& met) {
  if (!met) return kNotAvailable;
  return *met ? "pass" : "fail";
}

// ", holds in 61.2 % of resamples" after criterion `index`, with intervals.
std::string HoldsText(const TBootstrapIntervals* intervals, std::size_t index, char separator) {
  if (!intervals || index >= intervals->holds.size()) return "";
  const std::optional<double>& share = intervals->holds[index].share;
  return ", holds in " + (share ? ShareText(*share, separator) : std::string(kNotAvailable)) + " of resamples";
}

// Each criterion as "name: verdict (needs the requirement; the values)", so
// that the text states what is required, not that the values meet it.
std::string CriteriaText(const TReport& report, const std::map<std::string, TReportEntry>& entries, char separator,
                         const TBootstrapIntervals* intervals) {
  const auto holds = [&](std::size_t index) { return HoldsText(intervals, index, separator); };
  const TCriterionText v(entries, separator);
  const auto Threshold = [&](const char* text) { return ThresholdText(text, separator); };
  const auto line = [&](const char* name, const std::optional<bool>& met, const std::string& needs,
                        const std::string& values, std::size_t index) {
    return std::string(name) + ": " + Verdict(met) + " (needs " + needs + "; " + values + ")" + holds(index) + "\n";
  };
  const TCriteria& c = report.criteria;
  const std::string k_range = Threshold("0.85") + " <= ";
  const std::string k_top = " <= " + Threshold("1.15");
  std::string text;
  text += line("golbraikh_tropsha", c.golbraikh_tropsha,
               "r2 > " + Threshold("0.6") + ", and r2_r0_2_ratio < " + Threshold("0.1") + " with " + k_range + "k" +
                   k_top + ", or r2_r0_2_prime_ratio < " + Threshold("0.1") + " with " + k_range + "k_prime" + k_top,
               v.Value("r2") + ", " + v.Value("r2_r0_2_ratio") + ", " + v.Value("k") + ", " +
                   v.Value("r2_r0_2_prime_ratio") + ", " + v.Value("k_prime"),
               0);
  text += line("r0_2_difference", c.r0_2_difference, "r0_2_difference < " + Threshold("0.3"),
               v.Value("r0_2_difference"), 1);
  text += line("rm2", c.rm2, "rm2_scaled_average > " + Threshold("0.5") + " and rm2_scaled_delta < " + Threshold("0.2"),
               v.Value("rm2_scaled_average") + ", " + v.Value("rm2_scaled_delta"), 2);
  text += line("ccc", c.ccc, "ccc >= " + Threshold("0.85"), v.Value("ccc"), 3);
  text += line("q2", c.q2, "each defined one of q2_f1, q2_f2 and q2_f3 >= " + Threshold("0.70"),
               v.Value("q2_f1") + ", " + v.Value("q2_f2") + ", " + v.Value("q2_f3"), 4);
  return text;
}

std::map<std::string, TReportEntry> ByName(const std::vector<TReportEntry>& entries) {
  std::map<std::string, TReportEntry> by_name;
  for (const TReportEntry& entry : entries) by_name.emplace(entry.name, entry);
  return by_name;
}

std::string BooleanText(const std::optional<bool>& value) {
  if (!value) return "null";
  return *value ? "true" : "false";
}

}  // namespace

TLargestErrorPlace LargestErrorPlace(const TReport& report, const std::vector<std::int64_t>& lines, bool with_id,
                                     const std::vector<std::string>& ids) {
  TLargestErrorPlace place;
  place.with_id = with_id;
  if (!report.max_abs_error_row) return place;
  const auto index = static_cast<std::size_t>(*report.max_abs_error_row - 1);
  if (index < lines.size() && lines[index] > 0) place.line = lines[index];
  if (with_id && index < ids.size()) place.id = ids[index];
  return place;
}

std::string ReportText(const TReport& report, const TLargestErrorPlace& place, char separator,
                       const TBootstrapIntervals* intervals) {
  const std::string id_text = place.id ? TerminalText(*place.id) : std::string();
  const std::vector<TReportEntry> entries = EntriesWithPlace(report, place, id_text);
  std::size_t width = 0;
  for (const TReportEntry& entry : entries) width = std::max(width, std::strlen(entry.name));
  std::string text;
  for (const TReportEntry& entry : entries) {
    text += entry.name;
    text.append(width - std::strlen(entry.name), ' ');
    text += " = " + ValueText(entry, separator);
    const TValueInterval* interval = intervals ? FindInterval(*intervals, entry.name) : nullptr;
    if (interval && std::holds_alternative<double>(entry.value)) {
      text += " " + BoundsText(interval->bounds, separator);
    }
    text += "\n";
  }
  return text + CriteriaText(report, ByName(entries), separator, intervals);
}

std::vector<std::string> UndefinedSentences(const TReport& report) {
  // The undefined values grouped by their reason, in the order of the first
  // value of each group.
  std::vector<std::pair<TUndefined, std::vector<std::string>>> groups;
  for (const TReportEntry& entry : ReportEntries(report)) {
    if (!std::holds_alternative<std::monostate>(entry.value) || UndefinedText(entry.why).empty()) continue;
    auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == entry.why; });
    if (group == groups.end()) group = groups.insert(groups.end(), {entry.why, {}});
    group->second.push_back(entry.name);
  }
  std::vector<std::string> sentences;
  for (const auto& [why, names] : groups) {
    std::string subject = names.front();
    for (std::size_t i = 1; i < names.size(); ++i) subject += (i + 1 == names.size() ? " and " : ", ") + names[i];
    sentences.push_back(subject + (names.size() == 1 ? " is" : " are") + " undefined: " + UndefinedText(why) + ".");
  }
  return sentences;
}

std::string ReportJson(const TReport& report, const TLargestErrorPlace& place) {
  std::string text = "{";
  const auto member = [&](const std::string& key, const std::string& value) {
    if (text.size() > 1) text += ",";
    text += "\"" + key + "\":" + value;
  };
  const std::string id = place.id.value_or("");
  for (const TReportEntry& entry : EntriesWithPlace(report, place, id)) {
    if (std::strcmp(entry.name, kIdName) == 0 && place.id) {
      member(entry.name, nlohmann::json(id).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    } else if (const auto* count = std::get_if<std::int64_t>(&entry.value)) {
      member(entry.name, std::to_string(*count));
    } else if (const auto* number = std::get_if<double>(&entry.value)) {
      member(entry.name, ShortestNumberText(*number));
    } else if (const auto* word = std::get_if<const char*>(&entry.value)) {
      member(entry.name, nlohmann::json(std::string(*word)).dump());
    } else {
      member(entry.name, "null");
    }
  }
  const TCriteria& c = report.criteria;
  member("criteria", "{\"golbraikh_tropsha\":" + BooleanText(c.golbraikh_tropsha) +
                         ",\"r0_2_difference\":" + BooleanText(c.r0_2_difference) + ",\"rm2\":" + BooleanText(c.rm2) +
                         ",\"ccc\":" + BooleanText(c.ccc) + ",\"q2\":" + BooleanText(c.q2) +
                         (c.not_applicable ? ",\"why\":" + nlohmann::json(kCriteriaNotApplicable).dump() : "") + "}");
  return text + "}";
}

}  // namespace velmora::cli
