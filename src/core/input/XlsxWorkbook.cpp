#include "input/XlsxWorkbook.h"

#include <charconv>

#include "text/TerminalSafe.h"

namespace velmora::xlsx {

namespace {

std::string SheetList(const std::vector<TSheetEntry>& sheets) {
  std::string list;
  for (const TSheetEntry& sheet : sheets) {
    if (!list.empty()) list += ", ";
    list += "\"" + TerminalSafe(sheet.name) + "\"";
    if (sheet.kind == TSheetKind::Chartsheet) {
      list += " (a chartsheet)";
    } else if (sheet.kind != TSheetKind::Worksheet) {
      list += " (not a worksheet)";
    } else if (sheet.hidden) {
      list += " (hidden)";
    }
  }
  return list;
}

}  // namespace

std::variant<const TSheetEntry*, std::string> ChooseSheet(const std::vector<TSheetEntry>& sheets,
                                                          const std::optional<std::string>& wanted) {
  if (!wanted) {
    for (const TSheetEntry& sheet : sheets) {
      if (sheet.kind == TSheetKind::Worksheet && !sheet.hidden) return &sheet;
    }
    return std::string("the workbook has no visible worksheet; its sheets are: ") +
           (sheets.empty() ? std::string("none") : SheetList(sheets)) + ".";
  }
  const TSheetEntry* chosen = nullptr;
  for (const TSheetEntry& sheet : sheets) {
    if (sheet.name == *wanted) {
      chosen = &sheet;
      break;
    }
  }
  if (chosen == nullptr && !wanted->empty() && wanted->find_first_not_of("0123456789") == std::string::npos) {
    std::size_t number = 0;
    std::from_chars(wanted->data(), wanted->data() + wanted->size(), number);
    std::size_t seen = 0;
    for (const TSheetEntry& sheet : sheets) {
      if (sheet.kind == TSheetKind::Worksheet && ++seen == number) {
        chosen = &sheet;
        break;
      }
    }
    if (chosen == nullptr) {
      return "the workbook has no sheet named \"" + TerminalSafe(*wanted) + "\" and " + std::to_string(seen) +
             (seen == 1 ? " worksheet" : " worksheets") + "; its sheets are: " + SheetList(sheets) + ".";
    }
  }
  if (chosen == nullptr) {
    return "the workbook has no sheet \"" + TerminalSafe(*wanted) + "\"; its sheets are: " + SheetList(sheets) + ".";
  }
  if (chosen->kind == TSheetKind::Chartsheet) {
    return "the sheet \"" + TerminalSafe(chosen->name) + "\" is a chartsheet, not a worksheet.";
  }
  if (chosen->kind != TSheetKind::Worksheet) {
    return "the sheet \"" + TerminalSafe(chosen->name) + "\" is not a worksheet.";
  }
  return chosen;
}

}  // namespace velmora::xlsx
