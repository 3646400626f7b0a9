#pragma once
// Each value the outputs name, stated once: its name, the page's typeset name
// and formula, the Python help text, which way is better, its range and the
// papers it rests on with their DOIs. Plain constant data and lookups.

#include <span>
#include <string_view>

namespace velmora::catalogue {

// A paper a value rests on.
struct TReference {
  std::string_view key;       // the anchor in the page, "golbraikh2002"
  std::string_view citation;  // authors, year, title, journal, pages
  std::string_view doi;
};

// Which way a value is better.
enum class TDirection {
  None,        // a count, a place, a word: no better or worse
  Higher,      // higher is better
  Lower,       // lower is better
  NearerOne,   // nearer 1 is better (a slope, a ratio of spreads)
  NearerZero,  // nearer 0 is better (a mean difference)
};

// The values a value can take, its ends included where reached; infinities
// where it has no end. A word has none (`numeric` false).
struct TRange {
  bool numeric = true;
  double lowest = 0, highest = 0;
};

// One value by the name the JSON and the long table give it.
struct TValue {
  std::string_view name{};     // "r2", "q2_f1", ...
  std::string_view html{};     // the page's typeset name ("Q<sup>2</sup><sub>F1</sub>"); empty: not on the page
  std::string_view formula{};  // plain text (y observed, p predicted, t training)
  // Python's help text, as a report's value; `agreement_help` where the
  // agreement's value of the same name reads otherwise.
  std::string_view help{};
  std::string_view agreement_help{};
  TDirection direction = TDirection::None;
  TRange range;
  std::span<const std::string_view> references{};  // keys of TReference
};

// A criterion of the report, by the name its verdict takes.
struct TCriterion {
  std::string_view name;  // "golbraikh_tropsha", ...
  std::string_view help;  // Python's help text
  std::span<const std::string_view> references;
};

std::span<const TReference> References();
std::span<const TValue> Values();
std::span<const TCriterion> Criteria();

// The agreement's values (the JSON's order) and the report's (the order of
// ReportEntries), by name.
std::span<const std::string_view> AgreementNames();
std::span<const std::string_view> ReportNames();

// The entry of `name`, or none.
const TValue* ValueNamed(std::string_view name);
const TCriterion* CriterionNamed(std::string_view name);
const TReference* ReferenceNamed(std::string_view key);

// Whether a long table's value name has its entry: a value's name,
// criterion_NAME (a criterion's verdict), holds_NAME (its share of the
// resamples), or a comparison's NAME_minus_reference, better_share_NAME,
// best_share_rmse and best_share_ccc.
bool CoversLongName(std::string_view name);

}  // namespace velmora::catalogue
