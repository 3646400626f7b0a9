#pragma once
// The literal table reader, kept as the reference for the streaming one in
// core: the whole text split into lines, records and fields one byte at a
// time, then each row checked and converted on its own.

#include <cstdint>
#include <string_view>

#include "input/ReadOptions.h"
#include "input/TableFormat.h"
#include "input/TableReader.h"

namespace velmora::reference {

// What the reference makes of a table: the columns, or that it is refused,
// with the line of the record at fault (0 where the problem is not a
// record's) and the table's column number (0 where it names none).
struct TReferenceTable {
  bool refused = false;
  std::int64_t line = 0;
  std::int64_t column = 0;
  TTableColumns columns;  // empty when refused
};

TReferenceTable ReadTable(std::string_view bytes, TInputFormat format, const TReadOptions& options,
                          std::int32_t max_pairs);

}  // namespace velmora::reference
