#pragma once
// The input formats the companion reads: the count-first pairs format and
// tables of named columns (CSV, TSV) and workbooks, and how a column is
// named.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// For a name ending in .xls, .xlsb or .ods (any case), a workbook this
// program cannot read: the hint the user gets instead of a data-file error.
std::optional<std::string> UnreadWorkbookHint(std::string_view file_name);

// Space and tab, except the one that is the delimiter: what is trimmed around
// a field.
bool IsFieldBlank(char c, char delimiter);

}  // namespace velmora
