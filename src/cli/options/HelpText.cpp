// The usage line, the help and the version text, drawn from the option list:
// each feature's rows appear where their places say.

#include <algorithm>

#include "options/Features.h"

namespace velmora::cli {

namespace {

using options::THelpSection;
using options::TOptionRow;
using options::TUsageLine;

constexpr std::size_t kUsageWidth = 100;  // a synopsis line wraps before it grows longer
constexpr std::size_t kHelpColumn = 19;   // where an option's help starts

// The rows that `keep` selects, in the order `rank` gives.
template <typename Keep, typename Rank>
std::vector<TOptionRow> RowsBy(Keep keep, Rank rank) {
  std::vector<TOptionRow> rows;
  for (const TOptionRow& row : options::AllOptions()) {
    if (keep(row)) rows.push_back(row);
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [&](const TOptionRow& a, const TOptionRow& b) { return rank(a) < rank(b); });
  return rows;
}

// "velmora-stats" and the options of `line`, then `tail`, wrapped under the first one.
std::string Synopsis(const char* lead, TUsageLine line, std::vector<std::string_view> tail) {
  std::vector<std::string_view> items;
  for (const TOptionRow& row : RowsBy([&](const TOptionRow& r) { return r.usage_place.line == line; },
                                      [](const TOptionRow& r) { return r.usage_place.rank; })) {
    if (!row.usage_place.text.empty()) items.push_back(row.usage_place.text);
  }
  items.insert(items.end(), tail.begin(), tail.end());
  std::string text = std::string(lead) + "velmora-stats ";
  const std::size_t indent = text.size();
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) {
      if (text.size() - line_start + 1 + items[i].size() > kUsageWidth) {
        text += "\n";
        line_start = text.size();
        text += std::string(indent, ' ');
      } else {
        text += " ";
      }
    }
    text += items[i];
  }
  return text + "\n";
}

// The options of `section`: "  --name ARG", its help from kHelpColumn, one
// line after another.
std::string OptionList(THelpSection section) {
  std::string text;
  const std::string indent(kHelpColumn, ' ');
  for (const TOptionRow& row : RowsBy([&](const TOptionRow& r) { return r.help_place.section == section; },
                                      [](const TOptionRow& r) { return r.help_place.rank; })) {
    std::string head = "  --" + std::string(row.name);
    if (!row.argument.empty()) head += " " + std::string(row.argument);
    if (row.help_place.below_name) {
      text += head + "\n" + indent;
    } else {
      text += head + std::string(head.size() < kHelpColumn ? kHelpColumn - head.size() : 2, ' ');
    }
    for (const char c : row.help) text += c == '\n' ? "\n" + indent : std::string(1, c);
    text += "\n";
  }
  return text;
}

}  // namespace

std::string UsageText() { return Synopsis("Usage: ", TUsageLine::First, {"[FILE ...]"}); }

std::string HelpText() {
  return UsageText() + Synopsis("       ", TUsageLine::Tables, {"[OPTION ...]", "FILE ..."}) +
         "Runs the Velmora analysis on each data file and prints what the window shows:\n"
         "the count of pairs, the range notice and the results R2, CCC, IIC and <Rm^2>.\n"
         "Without FILE it reads ExprCalc.txt; '-' reads standard input. A FILE may be\n"
         "anything that can be read: a regular file, a pipe, a named pipe, /dev/stdin.\n"
         "\n" +
         OptionList(THelpSection::Options) +
         "\n"
         "Tables: a FILE named *.csv is read as CSV, *.tsv or *.tab as TSV (tab between\n"
         "fields), *.xlsx or *.xlsm as a workbook (a sheet of it), any other as the data\n"
         "file format (the count, then the pairs).\n" +
         OptionList(THelpSection::Tables) +
         "Rows with an empty expr or calc field, or a --missing word, are skipped and\n"
         "counted on standard error.\n"
         "\n"
         "Examples:\n"
         "  velmora-stats --expr pIC50 --calc pred predictions.csv      (pandas to_csv)\n"
         "  velmora-stats --delimiter ';' --decimal-comma --expr pIC50 --calc pred export.csv\n"
         "  velmora-stats --no-header --expr 2 --calc 3 results.tsv    (tab-separated)\n"
         "  velmora-stats --sheet Results --expr pIC50 --calc pred results.xlsx\n"
         "\n"
         "Exit status: 0 when every run completed and every output was written, 1 when a\n"
         "run failed, an input could not be opened or read, or an output could not be\n"
         "written, 2 for a usage error.\n"
         "\n"
         "Example: velmora-stats --figure model1.pdf model1.txt\n";
}

std::string VersionText() { return std::string("velmora-stats ") + VELMORA_VERSION + "\n"; }

}  // namespace velmora::cli
