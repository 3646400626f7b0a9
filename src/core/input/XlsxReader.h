#pragma once
// Reads the expr and calc columns of a worksheet of an .xlsx workbook, as a
// stream: the archive through libzip, its XML parts through expat, so that a
// large sheet is never held as a tree.

#include <cstdint>
#include <optional>
#include <string>

#include "input/ByteSource.h"
#include "input/ReadOptions.h"
#include "input/TableFormat.h"
#include "input/TableReader.h"
#include "input/XlsxArchive.h"

namespace velmora {

struct TXlsxRead {
  TTableColumns columns;  // empty after a problem
  std::optional<TReadError> error;
  std::string sheet;                 // the name of the sheet read, once chosen
  std::int64_t numbers_as_text = 0;  // values of the chosen columns stored as text
  TStudyColumns study;               // a study read's columns
};

// Reads `source` as a workbook: the sheet options.sheet names (a sheet of
// that name, else the n-th worksheet from 1), or the first visible
// worksheet in tab order. The first non-empty row holds the names (unless
// !options.header); a column's number is its place from column A. Cells:
// numbers by their stored text rounded correctly; a text that is a number
// in the table form is that number, counted in numbers_as_text; missing
// words, empty and error cells are missing; booleans, dates, other texts,
// formulas without a stored value (or any formula in a workbook that asks
// to be recalculated on opening) are problems naming the cell. A problem's
// line is the sheet's row and its column the sheet's column.
TXlsxRead ReadXlsx(TByteSource& source, const TReadOptions& options, std::int32_t max_pairs,
                   const TXlsxLimits& limits = {});

// Reads a study from a workbook's sheet, chosen and read as ReadXlsx does:
// every row with content, its models and set column as ReadStudyTable takes
// them from a table, a missing value as NaN.
TXlsxRead ReadStudyXlsx(TByteSource& source, const TReadOptions& options, const TStudyTableRequest& study,
                        std::int32_t max_pairs, const TXlsxLimits& limits = {});

// "Sheet1!C12", "'My data'!C12": a cell as messages name it.
std::string CellName(const std::string& sheet, std::int64_t column, std::int64_t row);

// True for a number format code that shows a date or a time ("yyyy-mm-dd",
// "h:mm", "[h]:mm"), not for "0.00", "General" or "0.00E+00".
bool IsDateFormatCode(std::string_view code);

}  // namespace velmora
