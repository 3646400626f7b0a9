#include "input/TableRecords.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "text/Ascii.h"
#include "text/TerminalSafe.h"

namespace velmora {

namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An optional sign and decimal digits: what each half of a number split at a
// decimal comma looks like.
bool IsWholeNumber(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// A field as a message quotes it: safe for a terminal, cut after the longest
// value but never inside a UTF-8 sequence of up to four bytes.
std::string Shown(std::string_view text) {
  if (text.size() <= kLongestValue) return TerminalSafe(text);
  std::size_t cut = kLongestValue;
  for (std::size_t back = 0; back < 3 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80; ++back) --cut;
  if ((static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) cut = kLongestValue;
  return TerminalSafe(text.substr(0, cut)) + "...";
}

std::string LineText(std::int64_t line) { return "line " + std::to_string(line); }

}  // namespace

TTableRecords::TTableRecords(char delimiter, const TReadOptions& options, std::int32_t max_pairs,
                             const TStudyTableRequest* study)
    : options_(options),
      study_(study),
      delimiter_(delimiter),
      classifier_(options.conversion, options.syntax.decimal_comma),
      builder_(options.choice, max_pairs, study != nullptr),
      reading_header_(options.syntax.header) {}

void TTableRecords::Begin() {
  if (!options_.syntax.header) ChooseColumns();
}

void TTableRecords::Stop(std::string message, std::int64_t line, std::size_t index) {
  TReadError& error = error_.emplace();
  error.message = std::move(message);
  error.line = line;
  if (index != kNoColumn) {
    error.column = static_cast<std::int64_t>(index) + 1;
    if (index < names_.size()) error.column_name = names_[index];
  }
}

void TTableRecords::StopAtLine(std::int64_t line, const std::string& rest, std::size_t index) {
  Stop(LineText(line) + rest, line, index);
}

void TTableRecords::Finish() {
  if (records_ == 0) {
    Stop("the table is empty.");
  } else if (std::optional<std::string> problem = builder_.EndProblem()) {
    Stop(std::move(*problem));
  }
}

void TTableRecords::StartRecord(std::int64_t line) {
  record_line_ = line;
  in_record_ = true;
}

void TTableRecords::Field(std::string_view raw, std::int64_t line) {
  if (error_) return;
  if (!in_record_) StartRecord(line);
  const std::string_view text = TrimSpaceTab(raw);
  if (reading_header_) {
    names_.emplace_back(text);
  } else {
    if (field_index_ == expr_index_) Classify(text, expr_cell_);
    if (field_index_ == calc_index_) Classify(text, calc_cell_);
    if (const int slot = builder_.SlotOf(field_index_); slot >= 0) {
      Classify(text, model_cells_[static_cast<std::size_t>(slot)]);
    }
    if (field_index_ == set_index_) builder_.Row().set.assign(text);
    if (field_index_ == id_index_) builder_.Row().id = text;
    if (!IsWholeNumber(text)) only_whole_numbers_ = false;
  }
  ++field_index_;
}

void TTableRecords::Record() {
  if (error_) return;
  const std::int64_t line = record_line_;
  const std::size_t fields = field_index_;
  const bool only_whole_numbers = only_whole_numbers_;
  in_record_ = false;
  field_index_ = 0;
  only_whole_numbers_ = true;
  ++records_;
  if (reading_header_) {
    reading_header_ = false;
    width_ = fields;
    ChooseColumns();
    return;
  }
  if (width_ == 0) {
    width_ = fields;
    width_line_ = line;
  }
  if (records_ == 1 && !options_.choice.expr && fields > 2) {
    Stop("the table has " + std::to_string(fields) + " columns; choose two with --expr and --calc (by number).");
    return;
  }
  if (study_) return StudyRecord(line, fields, only_whole_numbers);
  if (!CheckCell(expr_cell_, expr_index_, fields, line)) return;
  if (options_.choice.calc_needed && !CheckCell(calc_cell_, calc_index_, fields, line)) return;
  if (id_index_ != kNoColumn && !CheckCell(TCell{}, id_index_, fields, line)) return;
  if (fields != width_) return StopAtWidth(line, fields, only_whole_numbers);
  EndRow(line);
}

void TTableRecords::StudyRecord(std::int64_t line, std::size_t fields, bool only_whole_numbers) {
  if (!CheckCell(expr_cell_, expr_index_, fields, line)) return;
  for (std::size_t k = 0; k < model_cells_.size(); ++k) {
    if (!CheckCell(model_cells_[k], model_index_[k], fields, line)) return;
  }
  if (set_index_ != kNoColumn && !CheckCell(TCell{}, set_index_, fields, line)) return;
  if (id_index_ != kNoColumn && !CheckCell(TCell{}, id_index_, fields, line)) return;
  if (fields != width_) return StopAtWidth(line, fields, only_whole_numbers);
  EndRow(line);
}

// The record's values to the builder, and its cells cleared for the next.
void TTableRecords::EndRow(std::int64_t line) {
  const auto value = [](const TCell& cell) {
    return cell.kind == TCellKind::Number ? cell.value : std::numeric_limits<double>::quiet_NaN();
  };
  TRowValues& row = builder_.Row();
  row.expr = value(expr_cell_);
  row.calc = value(calc_cell_);
  for (std::size_t k = 0; k < model_cells_.size(); ++k) row.models[k] = value(model_cells_[k]);
  builder_.EndRow(line);
  expr_cell_.kind = TCellKind::Missing;
  calc_cell_.kind = TCellKind::Missing;
  for (TCell& cell : model_cells_) cell.kind = TCellKind::Missing;
}

// A row whose count of fields is not the table's: its line and both counts.
// Whole numbers in the extra fields of a comma-separated row look like
// decimal commas split at the delimiter.
void TTableRecords::StopAtWidth(std::int64_t line, std::size_t fields, bool only_whole_numbers) {
  std::string message = " has " + std::to_string(fields) + (fields == 1 ? " field" : " fields") + " but " +
                        (options_.syntax.header ? std::string("the header") : LineText(width_line_)) + " has " +
                        std::to_string(width_) + ".";
  if (fields > width_ && only_whole_numbers && delimiter_ == ',' && !options_.syntax.decimal_comma) {
    message.pop_back();
    message +=
        "; for values with decimal commas, save the table with ';' between fields and read it with "
        "--delimiter ';' --decimal-comma.";
  }
  StopAtLine(line, message);
}

void TTableRecords::Classify(std::string_view text, TCell& cell) const {
  const TCellClass read = classifier_.Classify(text);
  cell.kind = read.kind;
  cell.value = read.value;
  if (read.kind != TCellKind::Missing && read.kind != TCellKind::Number) cell.shown = Shown(text);
}

// False, with the message, for a column the record lacks or a field that
// is not a number.
bool TTableRecords::CheckCell(const TCell& cell, std::size_t index, std::size_t fields, std::int64_t line) {
  if (index >= fields) {
    StopAtLine(line,
               " has " + std::to_string(fields) + (fields == 1 ? " field; " : " fields; ") +
                   ColumnLabel(names_, index) + " is field " + std::to_string(index + 1) + ".",
               index);
    return false;
  }
  if (cell.kind == TCellKind::Missing || cell.kind == TCellKind::Number) return true;
  StopAtLine(line, ", " + ColumnLabel(names_, index) + ": \"" + cell.shown + "\" " + CellProblemText(cell.kind), index);
  return false;
}

// The chosen columns; for a study, also the models' cells.
void TTableRecords::ChooseColumns() {
  TColumnChoice choice =
      velmora::ChooseColumns(options_.syntax.header ? &names_ : nullptr, options_.choice, study_, "table");
  if (choice.problem) return Stop(*choice.problem);
  expr_index_ = choice.expr, calc_index_ = choice.calc, id_index_ = choice.id, set_index_ = choice.set;
  builder_.Choose(choice, options_.syntax.header ? &names_ : nullptr);
  if (!study_) return;
  model_index_ = std::move(choice.models);
  model_cells_.resize(model_index_.size());
}

}  // namespace velmora
