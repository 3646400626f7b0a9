#pragma once
// The styles part: for each cell format, whether it shows a date or a time,
// and its number format's code as messages show it.

#include <charconv>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "input/XlsxReader.h"
#include "input/XlsxXml.h"

namespace velmora::xlsx {

// Which cell formats show dates: the built-in date and time formats and
// those whose code has date or time letters.
class TStylesPart : public TXmlPart {
 public:
  std::vector<bool> date_formats;  // by cell format (a cell's s)
  std::vector<std::string> codes;  // and their codes, as messages show them

 protected:
  void Start(std::string_view local, const XML_Char** attributes) override {
    if (local == "numFmt") {
      const XML_Char* id = Attribute(attributes, "numFmtId");
      const XML_Char* code = Attribute(attributes, "formatCode");
      if (id != nullptr && code != nullptr) custom_[std::string(id)] = code;
    } else if (local == "cellXfs") {
      in_cell_formats_ = true;
    } else if (local == "xf" && in_cell_formats_) {
      const XML_Char* id = Attribute(attributes, "numFmtId");
      const std::string key = id == nullptr ? "0" : id;
      std::string code;
      bool date = false;
      if (const auto found = custom_.find(key); found != custom_.end()) {
        code = found->second;
        date = IsDateFormatCode(code);
      } else {
        int number = 0;
        std::from_chars(key.data(), key.data() + key.size(), number);
        date = (number >= 14 && number <= 22) || (number >= 27 && number <= 36) || (number >= 45 && number <= 47) ||
               (number >= 50 && number <= 58);
        code = "number format " + key;
      }
      date_formats.push_back(date);
      codes.push_back(std::move(code));
    }
  }
  void End(std::string_view local) override {
    if (local == "cellXfs") in_cell_formats_ = false;
  }

 private:
  std::map<std::string, std::string> custom_;
  bool in_cell_formats_ = false;
};

}  // namespace velmora::xlsx
