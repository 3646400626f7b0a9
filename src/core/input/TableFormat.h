#pragma once
// The input formats the companion reads: the count-first pairs format and
// tables of named columns (CSV, TSV), with the options that pick a table's
// delimiter, header, decimal mark and the expr and calc columns.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class TInputFormat { Pairs, Csv, Tsv, Xlsx };

// "pairs", "csv", "tsv" or "xlsx".
const char* FormatName(TInputFormat format);
std::optional<TInputFormat> FormatFromText(std::string_view text);

// The format a file name implies: a name ending in .csv is CSV, in .tsv or
// .tab TSV, in .xlsx or .xlsm a workbook (the suffix in any case); any other
// name is the pairs format.
TInputFormat FormatFromName(std::string_view file_name);

// A column as the user names it: by its header name or by its 1-based number.
struct TColumnRef {
  std::string name;         // when number is 0
  std::int64_t number = 0;  // from 1
  bool operator==(const TColumnRef&) const = default;
};

// A column's text: all digits is a number from 1, anything else a header name
// (surrounding blanks trimmed). Nothing for "0", a number beyond 2^62 or an
// empty name.
std::optional<TColumnRef> ColumnRefFromText(std::string_view text);

struct TTableOptions {
  std::optional<char> delimiter;  // else ',' for CSV and a tab for TSV
  bool header = true;             // the first record names the columns
  bool decimal_comma = false;     // "1,25" is 1.25 and a "." is invalid
  // Both or neither; without them the first two columns.
  std::optional<TColumnRef> expr;
  std::optional<TColumnRef> calc;
  // The words that mark a missing value (trimmed, in any case); nothing for
  // the default NA, NaN, N/A and null. An empty field is always missing.
  std::optional<std::vector<std::string>> missing;
  // False for a set of observed values alone, such as a training set: only
  // the expr column is read, a row counts when it has an expr value, and the
  // calc column may be absent.
  bool calc_needed = true;
  // An identifier column whose text the reader keeps for each kept row.
  std::optional<TColumnRef> id = std::nullopt;
  // Whether the reader keeps the line on which each kept row starts.
  bool keep_lines = false;
  // A workbook's sheet: by name, else by number from 1 among its
  // worksheets; nothing for the first visible worksheet.
  std::optional<std::string> sheet = std::nullopt;
};

// The byte between the fields of a table of `format`.
// For a name ending in .xls, .xlsb or .ods (any case), a workbook this
// program cannot read: the hint the user gets instead of a data-file error.
std::optional<std::string> UnreadWorkbookHint(std::string_view file_name);

char DelimiterOf(TInputFormat format, const TTableOptions& options);

// Space and tab, except the one that is the delimiter: what is trimmed around
// a field.
bool IsFieldBlank(char c, char delimiter);

}  // namespace velmora
