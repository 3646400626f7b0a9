// The workbook reader: the package's relationships lead to the workbook, its
// sheets, shared strings and styles; the chosen sheet is then streamed row by
// row into the two columns under the table rules.

#include "input/XlsxReader.h"

// Debian's expat is built with DTD support; its amplification limits are
// declared only under this macro.
#ifndef XML_DTD
#define XML_DTD
#endif
#include <expat.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <map>
#include <new>
#include <string_view>
#include <variant>
#include <vector>

#include "input/NumberSyntax.h"
#include "input/PairCountLimit.h"
#include "numeric/Failure.h"
#include "text/Ascii.h"
#include "text/TerminalSafe.h"

namespace velmora {

namespace {

constexpr std::int64_t kMaxColumn = 16384;  // XFD
constexpr std::int64_t kMaxRow = 1048576;
// A name without its namespace prefix ("x:row" is "row"). The parts are
// read without namespace processing: a workbook's element and attribute
// names are distinct without their namespaces, and short names keep the
// parse fast.
std::string_view LocalName(const XML_Char* name) {
  const std::string_view text = name;
  const std::size_t mark = text.rfind(':');
  return mark == std::string_view::npos ? text : text.substr(mark + 1);
}

// The value of the attribute of local name `local` (any namespace), if any.
const XML_Char* Attribute(const XML_Char** attributes, std::string_view local) {
  for (const XML_Char** a = attributes; *a != nullptr; a += 2) {
    // Namespace declarations ("xmlns:r") are no attributes of the element.
    if (LocalName(a[0]) == local && std::string_view(a[0]).substr(0, 5) != "xmlns") return a[1];
  }
  return nullptr;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// A part of the package read by expat: no document type declarations (no
// entity can be declared, so none can expand or be fetched), and expat's
// amplification limits on besides.
class TXmlPart {
 public:
  virtual ~TXmlPart() = default;

  std::optional<std::string> Parse(TXlsxArchive& archive, const std::string& name) {
    name_ = name;
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (parser == nullptr) throw std::bad_alloc();
    parser_ = parser;
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, OnStart, OnEnd);
    XML_SetCharacterDataHandler(parser, OnText);
    XML_SetStartDoctypeDeclHandler(parser, OnDoctype);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser, 100.0f);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(parser, 8u << 20);
    std::optional<std::string> xml_problem;
    const auto feed = [&](const char* data, std::size_t size, bool final) {
      if (XML_Parse(parser, data, static_cast<int>(size), final ? 1 : 0) == XML_STATUS_OK) return true;
      if (!problem_) {
        xml_problem = name_ + " is not well-formed XML (line " + std::to_string(XML_GetCurrentLineNumber(parser)) +
                      ": " + XML_ErrorString(XML_GetErrorCode(parser)) + ").";
      }
      return false;
    };
    std::optional<std::string> archive_problem =
        archive.Stream(name, [&](std::string_view piece) { return feed(piece.data(), piece.size(), false); });
    if (!archive_problem && !problem_ && !xml_problem) feed(nullptr, 0, true);
    XML_ParserFree(parser);
    parser_ = nullptr;
    if (archive_problem) return archive_problem;
    if (problem_) return problem_;
    return xml_problem;
  }

 protected:
  virtual void Start(std::string_view /*local*/, const XML_Char** /*attributes*/) {}
  virtual void End(std::string_view /*local*/) {}
  virtual void Text(std::string_view /*text*/) {}

  // Stops the parse with `message` (the first one stays).
  void Fail(std::string message) {
    if (!problem_) problem_ = std::move(message);
    if (parser_ != nullptr) XML_StopParser(parser_, XML_FALSE);
  }
  bool Failed() const { return problem_.has_value(); }
  const std::string& PartName() const { return name_; }

 private:
  static void OnStart(void* self, const XML_Char* name, const XML_Char** attributes) {
    auto* part = static_cast<TXmlPart*>(self);
    if (!part->problem_) part->Start(LocalName(name), attributes);
  }
  static void OnEnd(void* self, const XML_Char* name) {
    auto* part = static_cast<TXmlPart*>(self);
    if (!part->problem_) part->End(LocalName(name));
  }
  static void OnText(void* self, const XML_Char* text, int length) {
    auto* part = static_cast<TXmlPart*>(self);
    if (!part->problem_) part->Text(std::string_view(text, static_cast<std::size_t>(length)));
  }
  static void OnDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    auto* part = static_cast<TXmlPart*>(self);
    part->Fail(part->name_ + " holds a document type declaration, which no workbook has; refused.");
  }

  std::string name_;
  XML_Parser parser_ = nullptr;
  std::optional<std::string> problem_;
};

struct TRelationship {
  std::string type;
  std::string target;  // the part's name in the archive
};

// "xl/worksheets/../sharedStrings.xml" as "xl/sharedStrings.xml"; a target
// from "/" is from the package's root.
std::string ResolvedTarget(const std::string& base_folder, std::string_view target) {
  std::string path = target.substr(0, 1) == "/" ? std::string(target.substr(1)) : base_folder + std::string(target);
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    const std::string part = path.substr(start, slash - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = slash + 1;
  }
  std::string joined;
  for (const std::string& part : parts) joined += (joined.empty() ? "" : "/") + part;
  return joined;
}

std::string FolderOf(const std::string& part) {
  const std::size_t slash = part.rfind('/');
  return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// The relationships part of `part`: "xl/workbook.xml" has "xl/_rels/workbook.xml.rels".
std::string RelationshipsOf(const std::string& part) {
  const std::size_t slash = part.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? part : part.substr(slash + 1);
  return folder + "_rels/" + base + ".rels";
}

class TRelationshipsPart : public TXmlPart {
 public:
  explicit TRelationshipsPart(std::string base_folder) : base_folder_(std::move(base_folder)) {}
  std::map<std::string, TRelationship> by_id;

 protected:
  void Start(std::string_view local, const XML_Char** attributes) override {
    if (local != "Relationship") return;
    const XML_Char* id = Attribute(attributes, "Id");
    const XML_Char* type = Attribute(attributes, "Type");
    const XML_Char* target = Attribute(attributes, "Target");
    const XML_Char* mode = Attribute(attributes, "TargetMode");
    if (id == nullptr || type == nullptr || target == nullptr) return;
    if (mode != nullptr && std::string_view(mode) == "External") return;
    by_id[id] = TRelationship{type, ResolvedTarget(base_folder_, target)};
  }

 private:
  std::string base_folder_;
};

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

// The shared strings, one after another in one buffer: a sheet refers to
// them by index.
class TSharedStringsPart : public TXmlPart {
 public:
  std::size_t Count() const { return ends_.size(); }
  std::string_view At(std::size_t index) const {
    const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(text_).substr(begin, ends_[index] - begin);
  }

 protected:
  void Start(std::string_view local, const XML_Char**) override {
    if (local == "si") {
      in_item_ = true;
    } else if (local == "rPh") {
      ++phonetic_;
    } else if (local == "t" && in_item_ && phonetic_ == 0) {
      in_text_ = true;
    }
  }
  void End(std::string_view local) override {
    if (local == "si") {
      in_item_ = false;
      ends_.push_back(text_.size());
    } else if (local == "rPh") {
      --phonetic_;
    } else if (local == "t") {
      in_text_ = false;
    }
  }
  void Text(std::string_view text) override {
    if (in_text_) text_.append(text);
  }

 private:
  std::string text_;
  std::vector<std::size_t> ends_;
  bool in_item_ = false;
  bool in_text_ = false;
  int phonetic_ = 0;
};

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

// A cell reference's column letters and row digits ("BC12"); false for
// anything else or beyond the sheet's size.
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

enum class TCellType { Number, SharedString, InlineString, FormulaString, Boolean, Error, Date };

TCellType CellTypeOf(const XML_Char* type) {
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

enum class TValueState { Absent, Missing, Number };

struct TSheetSetup {
  std::string sheet_name;
  const TSharedStringsPart* strings = nullptr;
  const TStylesPart* styles = nullptr;
  bool full_calc_on_load = false;
};

// The chosen sheet, streamed: each cell as it ends, each row as it ends.
class TSheetPart : public TXmlPart {
 public:
  TSheetPart(const TSheetSetup& setup, const TTableOptions& options, std::int32_t max_pairs,
             const TStudyTableRequest* study)
      : setup_(setup),
        options_(options),
        study_(study),
        max_pairs_(max_pairs),
        missing_words_(MissingValueWords(options)) {
    reading_header_ = options_.header;
    if (!options_.header) TakeColumns(ChooseColumns(nullptr, options_, study_, "sheet"));
  }

  std::optional<TReadError> error;
  std::vector<double> expr, calc;
  std::vector<std::int64_t> lines;  // with keep_lines: the row of each kept pair
  std::vector<std::string> ids;     // with an id column: its text in each kept row
  std::int64_t skipped = 0;
  std::int64_t kept = 0;
  std::int64_t numbers_as_text = 0;
  TStudyColumns study;  // a study read's columns

  std::optional<std::string> ExprName() const { return NameOf(expr_index_); }
  std::optional<std::string> CalcName() const { return NameOf(calc_index_); }

  // After the parse: the sheet's own problems.
  void Finish() {
    if (error) return;
    if (!seen_row_) {
      StopPlain("the sheet " + SheetShown() + " is empty.");
    } else if (kept == 0 && skipped > 0) {
      StopPlain(options_.calc_needed ? "no rows with both an expr and a calc value." : "no rows with an expr value.");
    } else if (kept > max_pairs_) {
      StopPlain(TooManyPairsMessage(kept, max_pairs_));
    }
  }

 protected:
  void Start(std::string_view local, const XML_Char** attributes) override {
    if (local == "sheetData") {
      in_data_ = true;
    } else if (!in_data_) {
      return;
    } else if (local == "row") {
      std::int64_t row = row_ + 1;
      if (const XML_Char* r = Attribute(attributes, "r")) {
        std::int64_t parsed = 0;
        const std::string_view text = r;
        const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (code != std::errc() || end != text.data() + text.size() || parsed < 1 || parsed > kMaxRow) {
          return Fail(PartName() + ": a row number \"" + TerminalSafe(text) + "\" is not valid.");
        }
        row = parsed;
      }
      if (row <= row_)
        return Fail(PartName() + ": row " + std::to_string(row) + " comes after row " + std::to_string(row_) + ".");
      row_ = row;
      column_ = 0;
      row_has_content_ = false;
      expr_state_ = calc_state_ = TValueState::Absent;
      std::fill(model_states_.begin(), model_states_.end(), TValueState::Absent);
      id_text_.clear();
      set_text_.clear();
      header_cells_.clear();
    } else if (local == "c") {
      std::int64_t column = column_ + 1;
      std::int64_t row = row_;
      if (const XML_Char* r = Attribute(attributes, "r")) {
        if (!ParseCellReference(r, column, row) || row != row_) {
          return Fail(PartName() + ": a cell reference \"" + TerminalSafe(r) + "\" is not valid in row " +
                      std::to_string(row_) + ".");
        }
      }
      // Cells come in the order of their columns: a header's width and the
      // check right of it rely on it.
      if (column <= column_) {
        return Fail(PartName() + ": cell " + ColumnLetters(column) + std::to_string(row) + " comes after cell " +
                    ColumnLetters(column_) + std::to_string(row_) + ".");
      }
      if (column > kMaxColumn)
        return Fail(PartName() + ": a row holds more than " + std::to_string(kMaxColumn) + " cells.");
      column_ = column;
      type_ = CellTypeOf(Attribute(attributes, "t"));
      style_ = 0;
      if (const XML_Char* s = Attribute(attributes, "s")) {
        const std::string_view text = s;
        std::from_chars(text.data(), text.data() + text.size(), style_);
      }
      has_formula_ = has_value_ = false;
      value_.clear();
      in_cell_ = true;
    } else if (!in_cell_) {
      return;
    } else if (local == "v") {
      has_value_ = true;
      capture_ = true;
    } else if (local == "f") {
      has_formula_ = true;
    } else if (local == "is") {
      has_value_ = true;
    } else if (local == "rPh") {
      ++phonetic_;
    } else if (local == "t" && type_ == TCellType::InlineString && phonetic_ == 0) {
      capture_ = true;
    }
  }

  void End(std::string_view local) override {
    if (local == "sheetData") {
      in_data_ = false;
    } else if (!in_data_) {
      return;
    } else if (local == "v" || local == "t") {
      capture_ = false;
    } else if (local == "rPh") {
      --phonetic_;
    } else if (local == "c") {
      in_cell_ = false;
      Cell();
    } else if (local == "row") {
      Row();
    }
  }

  void Text(std::string_view text) override {
    if (capture_) value_.append(text);
  }

 private:
  std::string SheetShown() const { return "\"" + TerminalSafe(setup_.sheet_name) + "\""; }
  std::string Here() const { return CellName(setup_.sheet_name, column_, row_); }

  void StopPlain(std::string message) {
    TReadError& e = error.emplace();
    e.message = std::move(message);
  }
  // A problem of the current cell: "Sheet1!C12: ...".
  void StopAtCell(const std::string& rest) {
    TReadError& e = error.emplace();
    e.message = Here() + ": " + rest;
    e.line = row_;
    e.column = column_;
    if (column_ >= 1 && static_cast<std::size_t>(column_) <= names_.size()) e.column_name = names_[column_ - 1];
    Fail(e.message);
  }
  void StopOther(std::string message) {
    StopPlain(message);
    Fail(std::move(message));
  }

  // The cell's text: its string, or its stored value's text.
  bool CellText(std::string_view& text) {
    if (type_ != TCellType::SharedString) {
      text = value_;
      return true;
    }
    std::size_t index = 0;
    const std::string_view digits = TrimSpaceTab(value_);
    const auto [end, code] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (code != std::errc() || end != digits.data() + digits.size() || digits.empty() || setup_.strings == nullptr ||
        index >= setup_.strings->Count()) {
      StopAtCell("refers to shared string " + Quoted(value_) + ", which the workbook does not hold.");
      return false;
    }
    text = setup_.strings->At(index);
    return true;
  }

  bool IsEmptyCell() const {
    if (has_formula_) return false;
    if (!has_value_) return true;
    return type_ != TCellType::SharedString && TrimSpaceTab(value_).empty();
  }

  bool IsMissingWord(std::string_view text) const {
    if (text.empty()) return true;
    return std::any_of(missing_words_.begin(), missing_words_.end(), [&](const std::string& word) {
      return word.size() == text.size() &&
             std::equal(word.begin(), word.end(), text.begin(), [](char w, char t) { return w == AsciiLower(t); });
    });
  }

  void Cell() {
    if (error || IsEmptyCell()) return;
    std::string_view text;
    if (reading_header_) {
      if (!CellText(text)) return;
      if (TrimSpaceTab(text).empty()) return;
      row_has_content_ = true;
      header_cells_.emplace_back(column_, std::string(TrimSpaceTab(text)));
      return;
    }
    if (width_ > 0 && static_cast<std::size_t>(column_) > width_) {
      return StopAtCell("a value right of " +
                        (options_.header ? std::string("the header's") : std::string("the first row's")) +
                        " last column, " + ColumnLetters(static_cast<std::int64_t>(width_)) + ".");
    }
    row_has_content_ = true;
    last_column_ = column_;
    const std::size_t index = static_cast<std::size_t>(column_ - 1);
    if (index == id_index_) {
      if (!CellText(text)) return;
      id_text_ = TrimSpaceTab(text);
    }
    if (index == set_index_) {
      if (!CellText(text)) return;
      set_text_ = TrimSpaceTab(text);
    }
    if (index == expr_index_) Classify(expr_state_, expr_value_);
    if (index == calc_index_ && !error) Classify(calc_state_, calc_value_);
    if (index < slot_of_column_.size() && slot_of_column_[index] >= 0 && !error) {
      const auto slot = static_cast<std::size_t>(slot_of_column_[index]);
      Classify(model_states_[slot], model_values_[slot]);
    }
  }

  void Classify(TValueState& state, double& value) {
    switch (type_) {
      case TCellType::Error:
        state = TValueState::Missing;
        return;
      case TCellType::Boolean:
        return StopAtCell(std::string(TrimSpaceTab(value_) == "1" ? "TRUE" : "FALSE") + " is a boolean, not a number.");
      case TCellType::Date:
        return StopAtCell("a date is not a measurement.");
      default:
        break;
    }
    if (has_formula_ && setup_.full_calc_on_load) {
      return StopAtCell(
          "a formula in a workbook that asks to be recalculated when opened, so its stored value cannot be "
          "trusted; open the workbook in a spreadsheet program and save it, or save it as CSV.");
    }
    // A number cell's empty value (as some writers store it) is no value.
    if (has_formula_ && (!has_value_ || (type_ == TCellType::Number && TrimSpaceTab(value_).empty()))) {
      return StopAtCell("a formula without a stored value; open the workbook in a spreadsheet program and save it.");
    }
    std::string_view text;
    if (!CellText(text)) return;
    const std::string_view trimmed = TrimSpaceTab(text);
    if (type_ != TCellType::Number && IsMissingWord(trimmed)) {
      state = TValueState::Missing;
      return;
    }
    if (trimmed.size() > kLongestValue) {
      return StopAtCell(Quoted(trimmed) + " is longer than " + std::to_string(kLongestValue) + " characters.");
    }
    const TValueRead read = ReadTableValue(trimmed);
    if (read.kind == TValueKind::Invalid) return StopAtCell(Quoted(trimmed) + " is not a number.");
    if (read.kind == TValueKind::Overflow) return StopAtCell(Quoted(trimmed) + " is beyond the range of a double.");
    if (type_ == TCellType::Number && setup_.styles != nullptr && style_ < setup_.styles->date_formats.size() &&
        setup_.styles->date_formats[style_]) {
      return StopAtCell("a date (formatted as " + Quoted(setup_.styles->codes[style_]) + ") is not a measurement.");
    }
    if (type_ != TCellType::Number) ++numbers_as_text;
    state = TValueState::Number;
    value = read.value;
  }

  void Row() {
    if (error || !row_has_content_) return;
    seen_row_ = true;
    if (reading_header_) {
      reading_header_ = false;
      width_ = static_cast<std::size_t>(header_cells_.back().first);
      names_.assign(width_, std::string());
      for (auto& [column, name] : header_cells_) names_[static_cast<std::size_t>(column - 1)] = std::move(name);
      ResolveColumns();
      return;
    }
    if (width_ == 0) {
      width_ = static_cast<std::size_t>(last_column_);
      if (!options_.expr && width_ > 2) {
        return StopOther("the sheet has " + std::to_string(width_) +
                         " columns; choose two with --expr and --calc (by number).");
      }
    }
    if (study_) return StudyRow();
    if (expr_state_ == TValueState::Number && (!options_.calc_needed || calc_state_ == TValueState::Number)) {
      if (kept < max_pairs_) {
        expr.push_back(expr_value_);
        if (options_.calc_needed) calc.push_back(calc_value_);
        if (options_.keep_lines) lines.push_back(row_);
        if (id_index_ != kNoColumn) ids.push_back(id_text_);
      }
      ++kept;
    } else {
      ++skipped;
    }
  }

  // A study's row: every row with content, NaN where a value is missing.
  void StudyRow() {
    const auto value = [](TValueState state, double v) {
      return state == TValueState::Number ? v : std::numeric_limits<double>::quiet_NaN();
    };
    if (kept < max_pairs_) {
      study.expr.push_back(value(expr_state_, expr_value_));
      for (std::size_t k = 0; k < model_states_.size(); ++k) {
        study.models[k].push_back(value(model_states_[k], model_values_[k]));
      }
      if (set_index_ != kNoColumn) AddLabel(study, set_text_);
      if (id_index_ != kNoColumn) study.ids.push_back(id_text_);
      study.lines.push_back(row_);
    }
    ++kept;
  }

  std::optional<std::string> NameOf(std::size_t index) const {
    if (!options_.header || index >= names_.size()) return std::nullopt;
    return names_[index];
  }

  void ResolveColumns() { TakeColumns(ChooseColumns(&names_, options_, study_, "sheet")); }

  // The chosen columns (one beyond the sheet's last possible column is
  // never met); for a study, also the models' names and slots.
  void TakeColumns(TColumnChoice choice) {
    if (choice.problem) return StopOther(*choice.problem);
    const auto within = [](std::size_t index) { return index < kMaxColumn ? index : kNoColumn; };
    expr_index_ = within(choice.expr), calc_index_ = within(choice.calc), id_index_ = within(choice.id);
    set_index_ = within(choice.set);
    if (!study_) return;
    const auto name = [this](std::size_t index) { return options_.header ? names_[index] : std::to_string(index + 1); };
    if (set_index_ != kNoColumn) study.set_column = name(set_index_);
    if (options_.header) study.expr_name = names_[expr_index_];
    for (const std::size_t index : choice.models) {
      study.model_names.push_back(name(index));
      study.models.emplace_back();
      if (index >= kMaxColumn) continue;
      if (index >= slot_of_column_.size()) slot_of_column_.resize(index + 1, -1);
      slot_of_column_[index] = static_cast<int>(study.models.size() - 1);
    }
    model_states_.assign(study.models.size(), TValueState::Absent);
    model_values_.assign(study.models.size(), 0.0);
  }

  const TSheetSetup& setup_;
  const TTableOptions& options_;
  const TStudyTableRequest* study_;
  const std::int32_t max_pairs_;
  const std::vector<std::string> missing_words_;
  bool reading_header_ = true;
  std::vector<std::string> names_;
  std::vector<std::pair<std::int64_t, std::string>> header_cells_;
  std::size_t width_ = 0;
  std::size_t expr_index_ = kNoColumn;
  std::size_t calc_index_ = kNoColumn;
  std::size_t id_index_ = kNoColumn;
  std::size_t set_index_ = kNoColumn;
  std::string id_text_;              // the row's id cell
  std::string set_text_;             // and its set cell
  std::vector<int> slot_of_column_;  // a study's model slot of each column, or −1
  std::vector<TValueState> model_states_;
  std::vector<double> model_values_;
  bool in_data_ = false;
  bool in_cell_ = false;
  bool capture_ = false;
  int phonetic_ = 0;
  std::int64_t row_ = 0;
  std::int64_t column_ = 0;
  std::int64_t last_column_ = 0;
  bool row_has_content_ = false;
  bool seen_row_ = false;
  TCellType type_ = TCellType::Number;
  std::size_t style_ = 0;
  bool has_formula_ = false;
  bool has_value_ = false;
  std::string value_;
  TValueState expr_state_ = TValueState::Absent;
  TValueState calc_state_ = TValueState::Absent;
  double expr_value_ = 0.0;
  double calc_value_ = 0.0;
};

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

// The sheet to read, or the problem.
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

TXlsxRead Problem(std::string message) {
  TXlsxRead read;
  read.error.emplace().message = std::move(message);
  return read;
}

TXlsxRead ReadWorkbook(TXlsxArchive& archive, const TTableOptions& options, std::int32_t max_pairs,
                       const TStudyTableRequest* study) {
  if (!archive.Has("_rels/.rels")) {
    if (archive.Has("mimetype") && archive.Has("content.xml")) {
      return Problem("the file is an OpenDocument spreadsheet (.ods), not .xlsx; save it as .xlsx or CSV.");
    }
    return Problem("the file is a zip archive but not an .xlsx workbook (it has no _rels/.rels).");
  }
  TRelationshipsPart package("");
  if (auto problem = package.Parse(archive, "_rels/.rels")) return Problem(*problem);
  std::string workbook_name;
  for (const auto& [id, relationship] : package.by_id) {
    if (EndsWith(relationship.type, "/officeDocument")) workbook_name = relationship.target;
  }
  if (workbook_name.empty()) return Problem("the file is a zip archive but not an .xlsx workbook (no workbook part).");
  if (EndsWith(workbook_name, ".bin")) {
    return Problem("the file is a binary workbook (.xlsb), not .xlsx; save it as .xlsx or CSV.");
  }
  TWorkbookPart workbook;
  if (auto problem = workbook.Parse(archive, workbook_name)) return Problem(*problem);
  TRelationshipsPart relationships(FolderOf(workbook_name));
  const std::string relationships_name = RelationshipsOf(workbook_name);
  if (archive.Has(relationships_name)) {
    if (auto problem = relationships.Parse(archive, relationships_name)) return Problem(*problem);
  }
  std::string strings_name, styles_name;
  for (const auto& [id, relationship] : relationships.by_id) {
    if (EndsWith(relationship.type, "/sharedStrings")) strings_name = relationship.target;
    if (EndsWith(relationship.type, "/styles")) styles_name = relationship.target;
  }
  for (TSheetEntry& sheet : workbook.sheets) {
    const auto found = relationships.by_id.find(sheet.relationship);
    if (found == relationships.by_id.end()) continue;
    sheet.part = found->second.target;
    if (EndsWith(found->second.type, "/worksheet")) {
      sheet.kind = TSheetKind::Worksheet;
    } else if (EndsWith(found->second.type, "/chartsheet")) {
      sheet.kind = TSheetKind::Chartsheet;
    }
  }
  const auto choice = ChooseSheet(workbook.sheets, options.sheet);
  if (const std::string* problem = std::get_if<std::string>(&choice)) return Problem(*problem);
  const TSheetEntry& sheet = *std::get<const TSheetEntry*>(choice);
  if (!archive.Has(sheet.part)) {
    TXlsxRead read =
        Problem("the workbook has no part " + sheet.part + " for its sheet \"" + TerminalSafe(sheet.name) + "\".");
    read.sheet = sheet.name;
    return read;
  }

  TSharedStringsPart strings;
  if (!strings_name.empty() && archive.Has(strings_name)) {
    if (auto problem = strings.Parse(archive, strings_name)) return Problem(*problem);
  }
  TStylesPart styles;
  if (!styles_name.empty() && archive.Has(styles_name)) {
    if (auto problem = styles.Parse(archive, styles_name)) return Problem(*problem);
  }
  TSheetSetup setup{sheet.name, &strings, &styles, workbook.full_calc_on_load};
  TSheetPart part(setup, options, max_pairs, study);
  TXlsxRead read;
  read.sheet = sheet.name;
  if (!part.error) {
    if (std::optional<std::string> problem = part.Parse(archive, sheet.part)) {
      if (!part.error) part.error.emplace().message = *problem;
    }
  }
  part.Finish();
  if (part.error) {
    read.error = part.error;
    return read;
  }
  read.columns.expr = std::move(part.expr);
  read.columns.calc = std::move(part.calc);
  read.columns.expr_name = part.ExprName();
  read.columns.calc_name = part.CalcName();
  read.columns.lines = std::move(part.lines);
  read.columns.ids = std::move(part.ids);
  read.columns.skipped = part.skipped;
  read.numbers_as_text = part.numbers_as_text;
  read.study = std::move(part.study);
  return read;
}

}  // namespace

std::string CellName(const std::string& sheet, std::int64_t column, std::int64_t row) {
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
  return name + "!" + ColumnLetters(column) + std::to_string(row);
}

bool IsDateFormatCode(std::string_view code) {
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = AsciiLower(code[i]);
    if (c == '"') {
      const std::size_t close = code.find('"', i + 1);
      if (close == std::string_view::npos) return false;
      i = close;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;  // the next character is shown, padded or repeated as it is
    } else if (c == '[') {
      const std::size_t close = code.find(']', i + 1);
      if (close == std::string_view::npos) return false;
      // [h], [mm], [ss]: elapsed time; colours, conditions and locales are not.
      const std::string lower = AsciiLower(code.substr(i + 1, close - i - 1));
      if (!lower.empty() && lower.find_first_not_of(lower[0]) == std::string::npos &&
          (lower[0] == 'h' || lower[0] == 'm' || lower[0] == 's')) {
        return true;
      }
      i = close;
    } else if (c == 'y' || c == 'd' || c == 'm' || c == 'h' || c == 's') {
      return true;
    }
  }
  return false;
}

namespace {

TXlsxRead ReadArchive(TByteSource& source, const TTableOptions& options, std::int32_t max_pairs,
                      const TXlsxLimits& limits, const TStudyTableRequest* study) {
  TXlsxArchive archive;
  if (std::optional<std::string> problem = archive.Open(source, limits)) {
    if (archive.SystemError() != 0) {
      TXlsxRead read;
      read.error = SystemReadError(archive.SystemError());
      return read;
    }
    return Problem(*problem);
  }
  return ReadWorkbook(archive, options, max_pairs, study);
}

}  // namespace

TXlsxRead ReadXlsx(TByteSource& source, const TTableOptions& options, std::int32_t max_pairs,
                   const TXlsxLimits& limits) {
  return ReadArchive(source, options, max_pairs, limits, nullptr);
}

TXlsxRead ReadStudyXlsx(TByteSource& source, const TTableOptions& options, const TStudyTableRequest& study,
                        std::int32_t max_pairs, const TXlsxLimits& limits) {
  TTableOptions sheet = options;
  sheet.calc.reset();
  sheet.calc_needed = false;
  return ReadArchive(source, sheet, max_pairs, limits, &study);
}

}  // namespace velmora
