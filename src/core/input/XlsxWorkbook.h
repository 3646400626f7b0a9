#pragma once
// The workbook part: its sheets in tab order with their states and
// relationships, whether it asks to be recalculated on opening, and the
// choice of the sheet to read.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "input/XlsxXml.h"

namespace velmora::xlsx {

enum class TSheetKind { Worksheet, Chartsheet, Other };

struct TSheetEntry {
  std::string name;
  bool hidden = false;
  std::string relationship;
  TSheetKind kind = TSheetKind::Other;
  std::string part;
};

class TWorkbookPart : public TXmlPart {
 public:
  std::vector<TSheetEntry> sheets;
  bool full_calc_on_load = false;

 protected:
  void Start(std::string_view local, const XML_Char** attributes) override {
    if (local == "sheet") {
      TSheetEntry& sheet = sheets.emplace_back();
      if (const XML_Char* name = Attribute(attributes, "name")) sheet.name = name;
      if (const XML_Char* state = Attribute(attributes, "state")) sheet.hidden = std::string_view(state) != "visible";
      // The relationship id is r:id; a sheet has no other attribute named id.
      if (const XML_Char* id = Attribute(attributes, "id")) sheet.relationship = id;
    } else if (local == "calcPr") {
      if (const XML_Char* full = Attribute(attributes, "fullCalcOnLoad")) {
        const std::string_view value = full;
        full_calc_on_load = value == "1" || value == "true";
      }
    }
  }
};

// The sheet to read: `wanted` by name, else by number among the worksheets;
// without it the first visible worksheet. Or the problem.
std::variant<const TSheetEntry*, std::string> ChooseSheet(const std::vector<TSheetEntry>& sheets,
                                                          const std::optional<std::string>& wanted);

}  // namespace velmora::xlsx
