/*
 * Converts between a sheet's cell references and column and row numbers, maps a cell's t attribute
 * to a cell type, and builds the quoted text and the cell names that messages show. ColumnLetters
 * turns a column number back into the letters ParseCellReference reads, and CellName uses
 * ColumnLetters and TerminalSafe to name a cell.
 */
#include "input/XlsxCells.h"

#include <algorithm>

#include "input/NumberSyntax.h"
#include "input/XlsxReader.h"
#include "text/TerminalSafe.h"

namespace velmora::xlsx {

// Upper-case letters then digits: "BC12" gives column 2 * 26 + 3 = 55 and row 12. Lower case, a
// missing part, row 0 or a value past the sheet's size gives false; leading zeros pass, so "A01"
// is row 1. Each cap is checked as the number grows, so it never overflows.
bool ParseCellReference(std::string_view text, std::int64_t& column, std::int64_t& row) {
  std::size_t i = 0;
  std::int64_t c = 0;
  for (; i < text.size() && text[i] >= 'A' && text[i] <= 'Z'; ++i) {
    c = c * 26 + (text[i] - 'A' + 1);
    if (c > kMaxColumn) return false;
  }
  if (i == 0 || i == text.size()) return false;
  std::int64_t r = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    r = r * 10 + (text[i] - '0');
    if (r > kMaxRow) return false;
  }
  if (r == 0) return false;
  column = c;
  row = r;
  return true;
}

// Letters in base 26 with no zero digit: 28 gives (27 % 26) = 1, 'B', then column 27 / 26 = 1,
// 'A', so "AB". A column of 0 or less gives an empty string.
std::string ColumnLetters(std::int64_t column) {
  std::string letters;
  for (; column > 0; column = (column - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
  return letters;
}

std::string Quoted(std::string_view text) {
  if (text.size() <= kLongestValue) return "\"" + TerminalSafe(text) + "\"";
  std::size_t cut = kLongestValue;
  while (cut > kLongestValue - 3 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return "\"" + TerminalSafe(text.substr(0, cut)) + "...\"";
}

TCellType CellTypeOf(const XML_Char* type) {
  // A missing attribute, like any t value not listed, means a number.
  if (type == nullptr) return TCellType::Number;
  const std::string_view t = type;
  if (t == "s") return TCellType::SharedString;
  if (t == "inlineStr") return TCellType::InlineString;
  if (t == "str") return TCellType::FormulaString;
  if (t == "b") return TCellType::Boolean;
  if (t == "e") return TCellType::Error;
  if (t == "d") return TCellType::Date;
  return TCellType::Number;
}

}  // namespace velmora::xlsx

namespace velmora {

std::string CellName(const std::string& sheet, std::int64_t column, std::int64_t row) {
  // A sheet name of letters, digits, '_' and '.' that does not start with a digit stands as it is;
  // any other name, an empty one included, is quoted with each quote doubled, as in "'My
  // data'!C12".
  const bool plain =
      !sheet.empty() && !(sheet[0] >= '0' && sheet[0] <= '9') && std::all_of(sheet.begin(), sheet.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
      });
  std::string name;
  if (plain) {
    name = TerminalSafe(sheet);
  } else {
    name = "'";
    for (char c : TerminalSafe(sheet)) {
      name += c;
      if (c == '\'') name += '\'';
    }
    name += "'";
  }
  return name + "!" + xlsx::ColumnLetters(column) + std::to_string(row);
}

}  // namespace velmora
