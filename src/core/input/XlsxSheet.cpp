#include "input/XlsxSheet.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "input/CellClass.h"
#include "input/ColumnBuilder.h"
#include "input/XlsxCells.h"
#include "input/XlsxXml.h"
#include "text/Ascii.h"
#include "text/TerminalSafe.h"

namespace velmora::xlsx {

namespace {

// The chosen sheet, streamed: each cell as it ends, each row as it ends.
class TSheetPart : public TXmlPart {
 public:
  TSheetPart(const TSheetSetup& setup, const TReadOptions& options, std::int32_t max_pairs,
             const TStudyTableRequest* study)
      : setup_(setup),
        options_(options),
        study_(study),
        // A sheet's numbers have no decimal comma: only its texts are read.
        classifier_(options.conversion, false),
        builder_(options.choice, max_pairs, study != nullptr) {
    reading_header_ = options_.syntax.header;
    if (!options_.syntax.header) TakeColumns(ChooseColumns(nullptr, options_.choice, study_, "sheet"));
  }

  std::optional<TReadError> error;
  std::int64_t numbers_as_text = 0;

  TColumnBuilder& Builder() { return builder_; }

  // After the parse: the sheet's own problems.
  void Finish() {
    if (error) return;
    if (!seen_row_) {
      StopPlain("the sheet " + SheetShown() + " is empty.");
    } else if (std::optional<std::string> problem = builder_.EndProblem()) {
      StopPlain(std::move(*problem));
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
      builder_.ClearRow();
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
                        (options_.syntax.header ? std::string("the header's") : std::string("the first row's")) +
                        " last column, " + ColumnLetters(static_cast<std::int64_t>(width_)) + ".");
    }
    row_has_content_ = true;
    last_column_ = column_;
    const std::size_t index = static_cast<std::size_t>(column_ - 1);
    TRowValues& row = builder_.Row();
    if (index == id_index_) {
      if (!CellText(text)) return;
      row.id = TrimSpaceTab(text);
    }
    if (index == set_index_) {
      if (!CellText(text)) return;
      row.set = TrimSpaceTab(text);
    }
    if (index == expr_index_) Classify(row.expr);
    if (index == calc_index_ && !error) Classify(row.calc);
    if (const int slot = builder_.SlotOf(index); slot >= 0 && !error) {
      Classify(row.models[static_cast<std::size_t>(slot)]);
    }
  }

  // The cell's value into `value`, left missing for an error cell or a
  // missing word; anything else that is no number stops the read.
  void Classify(double& value) {
    switch (type_) {
      case TCellType::Error:
        value = std::numeric_limits<double>::quiet_NaN();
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
    if (type_ != TCellType::Number && classifier_.IsMissing(trimmed)) {
      value = std::numeric_limits<double>::quiet_NaN();
      return;
    }
    const TCellClass read = classifier_.ClassifyNumber(trimmed);
    if (read.kind != TCellKind::Number) return StopAtCell(Quoted(trimmed) + " " + CellProblemText(read.kind));
    if (type_ == TCellType::Number && setup_.styles != nullptr && style_ < setup_.styles->date_formats.size() &&
        setup_.styles->date_formats[style_]) {
      return StopAtCell("a date (formatted as " + Quoted(setup_.styles->codes[style_]) + ") is not a measurement.");
    }
    if (type_ != TCellType::Number) ++numbers_as_text;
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
      if (!options_.choice.expr && width_ > 2) {
        return StopOther("the sheet has " + std::to_string(width_) +
                         " columns; choose two with --expr and --calc (by number).");
      }
    }
    builder_.EndRow(row_);
  }

  void ResolveColumns() { TakeColumns(ChooseColumns(&names_, options_.choice, study_, "sheet")); }

  // The chosen columns (one beyond the sheet's last possible column is
  // never met); for a study, also the models' names and slots.
  void TakeColumns(TColumnChoice choice) {
    if (choice.problem) return StopOther(*choice.problem);
    const auto within = [](std::size_t index) { return index < kMaxColumn ? index : kNoColumn; };
    expr_index_ = within(choice.expr), calc_index_ = within(choice.calc), id_index_ = within(choice.id);
    set_index_ = within(choice.set);
    choice.expr = expr_index_, choice.calc = calc_index_, choice.id = id_index_, choice.set = set_index_;
    builder_.Choose(choice, options_.syntax.header ? &names_ : nullptr, kMaxColumn);
  }

  const TSheetSetup& setup_;
  const TReadOptions& options_;
  const TStudyTableRequest* study_;
  const TCellClassifier classifier_;
  TColumnBuilder builder_;
  bool reading_header_ = true;
  std::vector<std::string> names_;
  std::vector<std::pair<std::int64_t, std::string>> header_cells_;
  std::size_t width_ = 0;
  std::size_t expr_index_ = kNoColumn;
  std::size_t calc_index_ = kNoColumn;
  std::size_t id_index_ = kNoColumn;
  std::size_t set_index_ = kNoColumn;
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
};

}  // namespace

void ReadSheet(TXlsxArchive& archive, const std::string& part_name, const TSheetSetup& setup,
               const TReadOptions& options, std::int32_t max_pairs, const TStudyTableRequest* study, TXlsxRead& read) {
  TSheetPart part(setup, options, max_pairs, study);
  if (!part.error) {
    if (std::optional<std::string> problem = part.Parse(archive, part_name)) {
      if (!part.error) part.error.emplace().message = *problem;
    }
  }
  part.Finish();
  if (part.error) {
    read.error = part.error;
    return;
  }
  read.columns = part.Builder().TakeColumns();
  read.numbers_as_text = part.numbers_as_text;
  read.study = part.Builder().TakeStudy();
}

}  // namespace velmora::xlsx
