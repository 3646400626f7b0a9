#include "input/TableReader.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string_view>

#include "input/ColumnChoice.h"
#include "input/InputFile.h"
#include "input/NumberSyntax.h"
#include "input/PairCountLimit.h"
#include "input/PairsReader.h"
#include "input/XlsxReader.h"
#include "numeric/Failure.h"
#include "text/Ascii.h"
#include "text/TerminalSafe.h"

namespace velmora {

namespace {

constexpr std::size_t kLongestField = std::size_t{1} << 20;
constexpr std::size_t kReadSize = 65536;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A column that grows by fixed blocks as rows arrive: no reallocation, so
// while growing it holds its values once plus at most one block.
template <class T>
class TGrowingColumnOf {
 public:
  void Append(T value) {
    if (fill_ == kBlockSize) {
      blocks_.emplace_back(new T[kBlockSize]);
      fill_ = 0;
    }
    blocks_.back()[fill_++] = value;
  }
  std::size_t Size() const { return blocks_.empty() ? 0 : (blocks_.size() - 1) * kBlockSize + fill_; }
  // Appends the Size() values to `out`, freeing each block once copied.
  void MoveTo(std::vector<T>& out) {
    out.reserve(out.size() + Size());
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
      const std::size_t count = b + 1 == blocks_.size() ? fill_ : kBlockSize;
      out.insert(out.end(), blocks_[b].get(), blocks_[b].get() + count);
      blocks_[b].reset();
    }
    blocks_.clear();
    fill_ = kBlockSize;
  }

 private:
  static constexpr std::size_t kBlockSize = 8192;
  std::vector<std::unique_ptr<T[]>> blocks_;
  std::size_t fill_ = kBlockSize;
};
using TGrowingColumn = TGrowingColumnOf<double>;

template <class T>
std::vector<T> Taken(TGrowingColumnOf<T>& column) {
  std::vector<T> values;
  column.MoveTo(values);
  return values;
}

// libcsv's buffer for one field grows through this, up to the longest field.
void* LimitedRealloc(void* block, std::size_t size) {
  if (size > kLongestField + 1) return nullptr;
  return std::realloc(block, size);
}

// What libcsv trims around an unquoted field: space and tab, but never the
// delimiter.
int SpaceOrTab(unsigned char c) { return c == ' ' || c == '\t'; }
int SpaceOnly(unsigned char c) { return c == ' '; }
int TabOnly(unsigned char c) { return c == '\t'; }

// The missing-value words as a field is matched against them: trimmed and
// lower-cased, the empty ones dropped (an empty field is missing anyway).
std::vector<std::string> MissingWords(const TTableOptions& options) {
  static const std::vector<std::string> kDefault = {"NA", "NaN", "N/A", "null"};
  std::vector<std::string> words;
  for (const std::string& word : options.missing.value_or(kDefault)) {
    const std::string_view trimmed = TrimSpaceTab(word);
    if (!trimmed.empty()) words.push_back(AsciiLower(trimmed));
  }
  return words;
}

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An optional sign and decimal digits: what each half of a number split at a
// decimal comma looks like.
bool IsWholeNumber(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// A table's value: an optional sign, digits with an optional "." and at
// least one digit, an optional exponent with digits; the whole text. Rounded
// correctly by std::from_chars. A value is at most kLongestValue bytes, so
// only a negative exponent can take it below the double range: that reads as
// zero of its sign, a positive one is an overflow.
TValueRead ReadTableNumber(std::string_view text) {
  TValueRead read;
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) ++i;
  const std::size_t body = i;
  std::size_t digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) ++digits;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && IsDigit(text[i]); ++i) ++digits;
  }
  if (digits == 0) return read;
  bool exponent_negative = false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
    const std::size_t exponent_start = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == exponent_start) return read;
  }
  if (i != text.size()) return read;
  double magnitude = 0.0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data() + body, end, magnitude, std::chars_format::general);
  if (stop != end) return read;
  if (error == std::errc::result_out_of_range) {
    if (!exponent_negative) {
      read.kind = TValueKind::Overflow;
      return read;
    }
    magnitude = 0.0;
  } else if (error != std::errc()) {
    return read;
  }
  read.kind = TValueKind::Number;
  read.value = negative ? -magnitude : magnitude;
  return read;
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

enum class TCellKind { Absent, Missing, Number, Invalid, Overflow, TooLong };

struct TCell {
  TCellKind kind = TCellKind::Absent;
  double value = 0.0;
  std::string shown;  // for a field that is not a number
};

// One pass of libcsv over a table. The line of a record is the physical line
// on which it starts: the input is fed line by line, so the line count is
// known whenever libcsv reports a field or the end of a record.
class TTableParse {
 public:
  TTableParse(TInputFormat format, const TTableOptions& options, std::int32_t max_pairs,
              const TStudyTableRequest* study = nullptr)
      : options_(options),
        study_(study),
        delimiter_(DelimiterOf(format, options)),
        max_pairs_(max_pairs),
        missing_words_(MissingWords(options)) {
    csv_init(&parser_, CSV_STRICT | CSV_STRICT_FINI);
    csv_set_delim(&parser_, static_cast<unsigned char>(delimiter_));
    csv_set_space_func(&parser_, delimiter_ == '\t' ? SpaceOnly : delimiter_ == ' ' ? TabOnly : SpaceOrTab);
    csv_set_realloc_func(&parser_, LimitedRealloc);
    csv_set_blk_size(&parser_, 4096);
    reading_header_ = options_.header;
    if (delimiter_ == '"' || delimiter_ == '\r' || delimiter_ == '\n') {
      Stop("the delimiter cannot be a quote or a line end.");
    } else if (!options_.header) {
      TakeColumns(ChooseColumns(nullptr, options_, study_, "table"));
    }
  }
  TTableParse(const TTableParse&) = delete;
  TTableParse& operator=(const TTableParse&) = delete;
  ~TTableParse() { csv_free(&parser_); }

  // Reads the whole table; its first problem, if any.
  std::optional<TReadError> Run(TByteSource& source) {
    std::vector<char> buffer(kReadSize);
    bool at_start = true;
    std::size_t mark_matched = 0;
    while (!error_) {
      const std::ptrdiff_t count = source.Read(buffer.data(), buffer.size());
      if (count < 0) return SystemReadError(static_cast<int>(-count), line_);
      if (count == 0) break;
      std::string_view chunk(buffer.data(), static_cast<std::size_t>(count));
      if (at_start) {
        // A byte-order mark at the start is skipped, even split across reads.
        std::size_t i = 0;
        while (i < chunk.size() && mark_matched < kByteOrderMark.size() && chunk[i] == kByteOrderMark[mark_matched]) {
          ++i;
          ++mark_matched;
        }
        if (mark_matched < kByteOrderMark.size() && i == chunk.size()) continue;
        at_start = false;
        if (mark_matched < kByteOrderMark.size()) Feed(kByteOrderMark.substr(0, mark_matched));
        chunk.remove_prefix(i);
      }
      Feed(chunk);
    }
    if (at_start) Feed(kByteOrderMark.substr(0, mark_matched));
    if (!error_) Finish();
    return error_;
  }

  std::int64_t Kept() const { return kept_; }
  std::int64_t Skipped() const { return skipped_; }
  std::optional<std::string> ExprName() const { return NameOf(expr_index_); }
  std::optional<std::string> CalcName() const { return NameOf(calc_index_); }
  TGrowingColumn& Expr() { return expr_; }
  TGrowingColumn& Calc() { return calc_; }
  // The study's columns, moved out once the table is read.
  TStudyColumns TakeStudy() {
    study_columns_.expr = Taken(study_expr_);
    for (std::size_t k = 0; k < study_models_.size(); ++k) study_columns_.models[k] = Taken(study_models_[k]);
    study_columns_.lines = Taken(study_lines_);
    return std::move(study_columns_);
  }
  std::vector<std::int64_t>& Lines() { return lines_; }
  std::vector<std::string>& Ids() { return ids_; }

 private:
  static void OnField(void* bytes, std::size_t length, void* self) {
    const std::string_view text =
        bytes == nullptr ? std::string_view() : std::string_view(static_cast<char*>(bytes), length);
    static_cast<TTableParse*>(self)->Field(text);
  }
  static void OnRecord(int, void* self) { static_cast<TTableParse*>(self)->Record(); }

  bool IsBlankLine(std::string_view piece) const {
    return std::all_of(piece.begin(), piece.end(),
                       [&](char c) { return IsFieldBlank(c, delimiter_) || c == '\r' || c == '\n'; });
  }

  // Feeds bytes to libcsv one physical line (or the part of one) at a time.
  // A line ends at LF, CR LF or a lone CR, as libcsv ends a record; a CR LF
  // split across reads is one line end.
  void Feed(std::string_view bytes) {
    if (delimiter_ == ' ') bytes = Squeezed(bytes);
    while (!bytes.empty() && !error_) {
      const std::size_t end = bytes.find_first_of("\r\n");
      const std::size_t length = end == std::string_view::npos ? bytes.size() : end + 1;
      const std::string_view piece = bytes.substr(0, length);
      // libcsv passes over blank lines; a record starts on the first other one.
      if (!in_record_ && !IsBlankLine(piece)) StartRecord();
      const std::size_t parsed = csv_parse(&parser_, piece.data(), piece.size(), OnField, OnRecord, this);
      if (error_) return;
      if (parsed != piece.size()) return ParserProblem();
      // An LF ends no line of its own only straight after a CR (a CR LF,
      // perhaps split across reads).
      if (end != std::string_view::npos && !(end == 0 && piece[0] == '\n' && after_cr_)) ++line_;
      after_cr_ = piece.back() == '\r';
      bytes.remove_prefix(length);
    }
  }

  // A space-delimited table as aligned columns: outside quotes, a run of
  // spaces and tabs becomes one space, and runs at the ends of a line go.
  // Streams across reads.
  std::string_view Squeezed(std::string_view bytes) {
    squeezed_.clear();
    for (const char c : bytes) {
      if (in_quotes_) {
        Emit(c);
        in_quotes_ = c != '"';
      } else if (c == ' ' || c == '\t') {
        blank_pending_ = !at_line_start_;
      } else if (c == '\r' || c == '\n') {
        // An LF whose CR went before dropped blanks ends a line of its own:
        // it goes on as a CR, not joined to that CR as one CR LF.
        Emit(c == '\n' && emitted_last_ == '\r' && raw_last_ != '\r' ? '\r' : c);
        blank_pending_ = false;
        at_line_start_ = true;
      } else {
        if (blank_pending_) Emit(' ');
        Emit(c);
        blank_pending_ = false;
        at_line_start_ = false;
        in_quotes_ = c == '"';
      }
      raw_last_ = c;
    }
    return squeezed_;
  }
  void Emit(char c) {
    squeezed_ += c;
    emitted_last_ = c;
  }

  // The first problem ends the read: `message` with where it lies.
  void Stop(std::string message, std::int64_t line = 0, std::size_t index = kNoColumn) {
    TReadError& error = error_.emplace();
    error.message = std::move(message);
    error.line = line;
    if (index != kNoColumn) {
      error.column = static_cast<std::int64_t>(index) + 1;
      if (index < names_.size()) error.column_name = names_[index];
    }
  }
  // A problem of the record starting on `line`, the message led by the line.
  void StopAtLine(std::int64_t line, const std::string& rest, std::size_t index = kNoColumn) {
    Stop(LineText(line) + rest, line, index);
  }

  void Finish() {
    if (csv_fini(&parser_, OnField, OnRecord, this) != 0) {
      if (!error_) StopAtLine(record_line_, ": a quoted field is not closed.");
      return;
    }
    if (error_) return;
    if (records_ == 0) {
      Stop("the table is empty.");
    } else if (kept_ == 0 && skipped_ > 0) {
      // Rows, but none to analyse: said as such, not as the failure of
      // statistics over no pairs.
      Stop(options_.calc_needed ? "no rows with both an expr and a calc value." : "no rows with an expr value.");
    } else if (kept_ > max_pairs_) {
      Stop(TooManyPairsMessage(kept_, max_pairs_));
    }
  }

  void ParserProblem() {
    if (csv_error(&parser_) == CSV_EPARSE) {
      StopAtLine(record_line_,
                 ": a quote is out of place; a field with quotes in it must be quoted whole, its quotes doubled.");
    } else if (csv_get_buffer_size(&parser_) >= kLongestField) {
      StopAtLine(record_line_, ": a field is longer than " + std::to_string(kLongestField) + " bytes.");
    } else {
      Stop(kOutOfMemory);
    }
  }

  void StartRecord() {
    record_line_ = line_;
    in_record_ = true;
  }

  void Field(std::string_view raw) {
    if (error_) return;
    if (!in_record_) StartRecord();
    const std::string_view text = TrimSpaceTab(raw);
    if (reading_header_) {
      names_.emplace_back(text);
    } else {
      if (field_index_ == expr_index_) Classify(text, expr_cell_);
      if (field_index_ == calc_index_) Classify(text, calc_cell_);
      if (study_) StudyField(text);
      if (field_index_ == id_index_) id_text_ = text;
      if (!IsWholeNumber(text)) only_whole_numbers_ = false;
    }
    ++field_index_;
  }

  void Record() {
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
      ResolveColumns();
      return;
    }
    if (width_ == 0) {
      width_ = fields;
      width_line_ = line;
    }
    if (records_ == 1 && !options_.expr && fields > 2) {
      Stop("the table has " + std::to_string(fields) + " columns; choose two with --expr and --calc (by number).");
      return;
    }
    if (study_) return StudyRecord(line, fields, only_whole_numbers);
    if (!CheckCell(expr_cell_, expr_index_, fields, line)) return;
    if (options_.calc_needed && !CheckCell(calc_cell_, calc_index_, fields, line)) return;
    if (id_index_ != kNoColumn && !CheckCell(TCell{}, id_index_, fields, line)) return;
    if (fields != width_) return StopAtWidth(line, fields, only_whole_numbers);
    if (expr_cell_.kind == TCellKind::Missing || calc_cell_.kind == TCellKind::Missing) {
      ++skipped_;
    } else {
      if (kept_ < max_pairs_) {
        expr_.Append(expr_cell_.value);
        if (options_.calc_needed) calc_.Append(calc_cell_.value);
        if (options_.keep_lines) lines_.push_back(line);
        if (id_index_ != kNoColumn) ids_.push_back(id_text_);
      }
      ++kept_;
    }
    expr_cell_.kind = TCellKind::Absent;
    calc_cell_.kind = TCellKind::Absent;
  }

  bool IsMissing(std::string_view text) const {
    if (text.empty()) return true;
    return std::any_of(missing_words_.begin(), missing_words_.end(), [&](const std::string& word) {
      return word.size() == text.size() &&
             std::equal(word.begin(), word.end(), text.begin(), [](char w, char t) { return w == AsciiLower(t); });
    });
  }

  // A row whose count of fields is not the table's: its line and both counts.
  // Whole numbers in the extra fields of a comma-separated row look like
  // decimal commas split at the delimiter.
  void StopAtWidth(std::int64_t line, std::size_t fields, bool only_whole_numbers) {
    std::string message = " has " + std::to_string(fields) + (fields == 1 ? " field" : " fields") + " but " +
                          (options_.header ? std::string("the header") : LineText(width_line_)) + " has " +
                          std::to_string(width_) + ".";
    if (fields > width_ && only_whole_numbers && delimiter_ == ',' && !options_.decimal_comma) {
      message.pop_back();
      message +=
          "; for values with decimal commas, save the table with ';' between fields and read it with "
          "--delimiter ';' --decimal-comma.";
    }
    StopAtLine(line, message);
  }

  void Classify(std::string_view text, TCell& cell) const {
    if (IsMissing(text)) {
      cell.kind = TCellKind::Missing;
      return;
    }
    if (text.size() > kLongestValue) {
      cell.kind = TCellKind::TooLong;
      cell.shown = Shown(text);
      return;
    }
    std::array<char, kLongestValue> buffer{};
    std::string_view number = text;
    TValueRead read;  // invalid
    if (options_.decimal_comma) {
      // A "." would be a thousands mark in such a file: refused, not ignored.
      if (text.find('.') == std::string_view::npos) {
        std::replace_copy(text.begin(), text.end(), buffer.begin(), ',', '.');
        number = std::string_view(buffer.data(), text.size());
        read = ReadTableNumber(number);
      }
    } else {
      read = ReadTableNumber(number);
    }
    switch (read.kind) {
      case TValueKind::Number:
        cell.kind = TCellKind::Number;
        cell.value = read.value;
        return;
      case TValueKind::Invalid:
        cell.kind = TCellKind::Invalid;
        break;
      case TValueKind::Overflow:
        cell.kind = TCellKind::Overflow;
        break;
    }
    cell.shown = Shown(text);
  }

  // False, with the message, for a column the record lacks or a field that
  // is not a number.
  bool CheckCell(const TCell& cell, std::size_t index, std::size_t fields, std::int64_t line) {
    if (index >= fields) {
      StopAtLine(line,
                 " has " + std::to_string(fields) + (fields == 1 ? " field; " : " fields; ") + ColumnLabel(index) +
                     " is field " + std::to_string(index + 1) + ".",
                 index);
      return false;
    }
    std::string what;
    switch (cell.kind) {
      case TCellKind::Invalid:
        what = "is not a number.";
        break;
      case TCellKind::Overflow:
        what = "is beyond the range of a double.";
        break;
      case TCellKind::TooLong:
        what = "is longer than " + std::to_string(kLongestValue) + " characters.";
        break;
      case TCellKind::Absent:
      case TCellKind::Missing:
      case TCellKind::Number:
        return true;
    }
    StopAtLine(line, ", " + ColumnLabel(index) + ": \"" + cell.shown + "\" " + what, index);
    return false;
  }

  std::string ColumnLabel(std::size_t index) const { return velmora::ColumnLabel(names_, index); }

  std::optional<std::string> NameOf(std::size_t index) const {
    if (!options_.header || index >= names_.size()) return std::nullopt;
    return names_[index];
  }

  void ResolveColumns() { TakeColumns(ChooseColumns(&names_, options_, study_, "table")); }

  // The chosen columns; for a study, also the models' names and slots.
  void TakeColumns(TColumnChoice choice) {
    if (choice.problem) return Stop(*choice.problem);
    expr_index_ = choice.expr, calc_index_ = choice.calc, id_index_ = choice.id, set_index_ = choice.set;
    if (!study_) return;
    model_index_ = std::move(choice.models);
    if (set_index_ != kNoColumn) {
      study_columns_.set_column = options_.header ? names_[set_index_] : std::to_string(set_index_ + 1);
    }
    if (options_.header) study_columns_.expr_name = names_[expr_index_];
    for (const std::size_t index : model_index_) {
      study_columns_.model_names.push_back(options_.header ? names_[index] : std::to_string(index + 1));
      if (index >= slot_of_field_.size()) slot_of_field_.resize(index + 1, -1);
      slot_of_field_[index] = static_cast<int>(study_columns_.models.size());
      study_columns_.models.emplace_back();
    }
    study_models_.resize(model_index_.size());
    model_cells_.resize(model_index_.size());
  }

  void StudyField(std::string_view text) {
    if (field_index_ < slot_of_field_.size() && slot_of_field_[field_index_] >= 0) {
      Classify(text, model_cells_[static_cast<std::size_t>(slot_of_field_[field_index_])]);
    }
    if (field_index_ == set_index_) set_text_.assign(text);
  }

  void StudyRecord(std::int64_t line, std::size_t fields, bool only_whole_numbers) {
    if (!CheckCell(expr_cell_, expr_index_, fields, line)) return;
    for (std::size_t k = 0; k < model_cells_.size(); ++k) {
      if (!CheckCell(model_cells_[k], model_index_[k], fields, line)) return;
    }
    if (set_index_ != kNoColumn && !CheckCell(TCell{}, set_index_, fields, line)) return;
    if (id_index_ != kNoColumn && !CheckCell(TCell{}, id_index_, fields, line)) return;
    if (fields != width_) return StopAtWidth(line, fields, only_whole_numbers);
    const auto value = [](const TCell& cell) {
      return cell.kind == TCellKind::Number ? cell.value : std::numeric_limits<double>::quiet_NaN();
    };
    if (kept_ < max_pairs_) {
      study_expr_.Append(value(expr_cell_));
      for (std::size_t k = 0; k < model_cells_.size(); ++k) study_models_[k].Append(value(model_cells_[k]));
      if (set_index_ != kNoColumn) AddLabel(study_columns_, set_text_);
      if (id_index_ != kNoColumn) study_columns_.ids.push_back(id_text_);
      study_lines_.Append(line);
    }
    ++kept_;
    expr_cell_.kind = TCellKind::Absent;
    for (TCell& cell : model_cells_) cell.kind = TCellKind::Absent;
  }

  const TTableOptions& options_;
  const TStudyTableRequest* study_;
  std::size_t set_index_ = kNoColumn;
  std::vector<std::size_t> model_index_;
  std::vector<int> slot_of_field_;  // the model slot of a field, or −1
  std::vector<TCell> model_cells_;
  std::string set_text_;
  TStudyColumns study_columns_;
  TGrowingColumn study_expr_;
  std::vector<TGrowingColumn> study_models_;
  TGrowingColumnOf<std::int64_t> study_lines_;
  const char delimiter_;
  const std::int32_t max_pairs_;
  const std::vector<std::string> missing_words_;
  csv_parser parser_{};
  std::optional<TReadError> error_;
  bool reading_header_ = true;
  std::vector<std::string> names_;
  std::size_t expr_index_ = kNoColumn;
  std::size_t calc_index_ = kNoColumn;
  std::size_t id_index_ = kNoColumn;
  std::string id_text_;           // the record's id field so far
  std::int64_t line_ = 1;         // the physical line being fed
  std::int64_t record_line_ = 1;  // where the current record started
  bool after_cr_ = false;         // the last byte fed was a CR
  // Squeezed's buffer and its state between reads.
  std::string squeezed_;
  bool in_quotes_ = false;
  bool blank_pending_ = false;
  bool at_line_start_ = true;
  char raw_last_ = 0;      // the last byte given to Squeezed
  char emitted_last_ = 0;  // and the last it passed on
  bool in_record_ = false;
  std::size_t field_index_ = 0;
  std::size_t width_ = 0;           // the fields of the header, or of the first row
  std::int64_t width_line_ = 0;     // the line of that first row without a header
  bool only_whole_numbers_ = true;  // every field of the record so far
  std::int64_t records_ = 0;
  TCell expr_cell_;
  TCell calc_cell_;
  std::int64_t kept_ = 0;
  std::int64_t skipped_ = 0;
  TGrowingColumn expr_;
  TGrowingColumn calc_;
  std::vector<std::int64_t> lines_;  // with keep_lines
  std::vector<std::string> ids_;     // with an id column
};

std::vector<double> TakeColumn(TGrowingColumn& column) { return Taken(column); }

}  // namespace

TTableRead ReadTable(TByteSource& source, TInputFormat format, const TTableOptions& options, std::int32_t max_pairs) {
  TTableParse parse(format, options, max_pairs);
  TTableRead read;
  read.error = parse.Run(source);
  if (read.error) return read;
  read.columns.expr = TakeColumn(parse.Expr());
  read.columns.calc = TakeColumn(parse.Calc());
  read.columns.expr_name = parse.ExprName();
  read.columns.calc_name = parse.CalcName();
  read.columns.skipped = parse.Skipped();
  read.columns.lines = std::move(parse.Lines());
  read.columns.ids = std::move(parse.Ids());
  return read;
}

TStudyTableRead ReadStudyTable(TByteSource& source, TInputFormat format, const TTableOptions& options,
                               const TStudyTableRequest& study, std::int32_t max_pairs) {
  TTableOptions table = options;
  table.calc.reset();
  table.calc_needed = false;
  TTableParse parse(format, table, max_pairs, &study);
  TStudyTableRead read;
  read.error = parse.Run(source);
  if (!read.error) read.columns = parse.TakeStudy();
  return read;
}

TTableRead ReadColumns(TByteSource& source, TInputFormat format, const TTableOptions& options, std::int32_t max_pairs) {
  if (format == TInputFormat::Xlsx) {
    TXlsxRead workbook = ReadXlsx(source, options, max_pairs);
    return {std::move(workbook.columns), std::move(workbook.error)};
  }
  if (format != TInputFormat::Pairs) return ReadTable(source, format, options, max_pairs);
  TTableRead read;
  read.error = ReadPairs(source, max_pairs, read.columns.expr, read.columns.calc).error;
  if (read.error) read.columns = {};
  return read;
}

TTableRead ReadColumns(const std::string& path, TInputFormat format, const TTableOptions& options,
                       std::int32_t max_pairs) {
  TOpenedInput opened = OpenInputFile(path, TInputRule::Companion);
  if (!opened.source) return {{}, SystemReadError(opened.error)};
  TTableRead read = ReadColumns(*opened.source, format, options, max_pairs);
  if (const int error_code = opened.source->Close(); error_code != 0 && !read.error) {
    return {{}, SystemReadError(error_code)};
  }
  return read;
}

TValueRead ReadTableValue(std::string_view text) { return ReadTableNumber(text); }

std::vector<std::string> MissingValueWords(const TTableOptions& options) { return MissingWords(options); }

}  // namespace velmora
