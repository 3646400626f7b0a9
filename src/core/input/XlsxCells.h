#pragma once
// A sheet's cells as its XML names them: references ("BC12"), the column
// letters, the cell types, and a cell's text as a message quotes it.

#include <cstdint>
#include <string>
#include <string_view>

#include "input/XlsxXml.h"

namespace velmora::xlsx {

inline constexpr std::int64_t kMaxColumn = 16384;  // XFD
inline constexpr std::int64_t kMaxRow = 1048576;

// A cell reference's column letters and row digits ("BC12"); false for
// anything else or beyond the sheet's size.
bool ParseCellReference(std::string_view text, std::int64_t& column, std::int64_t& row);

// "A", "Z", "AA", "XFD".
std::string ColumnLetters(std::int64_t column);

// A cell's text in quotes, safe for a terminal, cut after the longest value.
std::string Quoted(std::string_view text);

enum class TCellType { Number, SharedString, InlineString, FormulaString, Boolean, Error, Date };

// A cell's t attribute as its type; none is a number.
TCellType CellTypeOf(const XML_Char* type);

}  // namespace velmora::xlsx
