#pragma once
// How a table or a sheet is read, one group per stage: the syntax of its
// bytes, the conversion of a cell's text to a value, and the choice of the
// columns and of what each kept row carries.

#include <optional>
#include <string>
#include <vector>

#include "input/TableFormat.h"

namespace velmora {

// How the bytes of a table split into records and fields.
struct TSyntaxOptions {
  std::optional<char> delimiter = std::nullopt;  // else ',' for CSV and a tab for TSV
  bool header = true;                            // the first record names the columns
  bool decimal_comma = false;                    // "1,25" is 1.25 and a "." is invalid
};

// How a cell's text becomes a value.
struct TConversionOptions {
  // The words that mark a missing value (trimmed, in any case); nothing for
  // the default NA, NaN, N/A and null. An empty field is always missing.
  std::optional<std::vector<std::string>> missing = std::nullopt;
};

// Which columns are read and what a kept row carries.
struct TChoiceOptions {
  // Both or neither; without them the first two columns.
  std::optional<TColumnRef> expr = std::nullopt;
  std::optional<TColumnRef> calc = std::nullopt;
  // An identifier column whose text the reader keeps for each kept row.
  std::optional<TColumnRef> id = std::nullopt;
  // A workbook's sheet: by name, else by number from 1 among its
  // worksheets; nothing for the first visible worksheet.
  std::optional<std::string> sheet = std::nullopt;
  // False for a set of observed values alone, such as a training set: only
  // the expr column is read, a row counts when it has an expr value, and the
  // calc column may be absent.
  bool calc_needed = true;
  // Whether the reader keeps the line on which each kept row starts.
  bool keep_lines = false;
};

struct TReadOptions {
  TSyntaxOptions syntax = {};
  TConversionOptions conversion = {};
  TChoiceOptions choice = {};
};

// The byte between the fields of a table of `format`.
char DelimiterOf(TInputFormat format, const TSyntaxOptions& syntax);

}  // namespace velmora
