// The literal table reader: lines end at LF, CR LF or a lone CR; a field is
// quoted whole or not at all; a value is the usual number form converted by
// std::from_chars; a row needs the header's count of fields.

#include "ReferenceTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace velmora::reference {

namespace {

struct TRecord {
  std::int64_t line = 0;
  std::vector<std::string> fields;  // trimmed of spaces and tabs
};

// The records of a text, or the line of the record that cannot be split.
struct TSplit {
  std::vector<TRecord> records;
  std::optional<std::int64_t> problem_line;
};

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string Trimmed(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return text.substr(begin, end - begin);
}

class TSplitter {
 public:
  TSplitter(std::string_view bytes, char delimiter) : bytes_(bytes), delimiter_(delimiter) {}

  TSplit Split() {
    TSplit split;
    for (;;) {
      // Blank lines hold no record.
      while (pos_ < bytes_.size() &&
             (IsLineEnd() || IsBlank(bytes_[pos_]) || (Aligned() && IsAlignedBlank(bytes_[pos_])))) {
        if (IsLineEnd()) {
          TakeLineEnd();
        } else {
          ++pos_;
        }
      }
      if (pos_ == bytes_.size()) return split;
      TRecord record;
      record.line = line_;
      if (!SplitRecord(record)) {
        split.problem_line = record.line;
        return split;
      }
      split.records.push_back(std::move(record));
    }
  }

 private:
  bool Aligned() const { return delimiter_ == ' '; }
  // What is trimmed around a field: space and tab, never the delimiter.
  bool IsBlank(char c) const { return (c == ' ' || c == '\t') && c != delimiter_; }
  bool IsAlignedBlank(char c) const { return c == ' ' || c == '\t'; }
  bool IsLineEnd() const { return bytes_[pos_] == '\n' || bytes_[pos_] == '\r'; }
  bool AtEnd() const { return pos_ == bytes_.size(); }
  // Takes one line end: an LF, a CR with the LF after it, or a lone CR.
  void TakeLineEnd() {
    if (bytes_[pos_] == '\r' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
    ++line_;
  }

  // One record from its first byte; false for a quote out of place or one
  // not closed.
  bool SplitRecord(TRecord& record) {
    for (;;) {
      if (!Aligned()) {
        while (!AtEnd() && IsBlank(bytes_[pos_])) ++pos_;
      }
      std::string text;
      if (!AtEnd() && bytes_[pos_] == '"') {
        ++pos_;
        for (;;) {
          if (AtEnd()) return false;
          const char c = bytes_[pos_];
          if (c == '"') {
            if (pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '"') {
              text += '"';
              pos_ += 2;
              continue;
            }
            ++pos_;
            break;
          }
          if (c == '\r' || c == '\n') {
            // A line end inside the quotes is part of the field.
            const std::size_t start = pos_;
            TakeLineEnd();
            text.append(bytes_.substr(start, pos_ - start));
            continue;
          }
          text += c;
          ++pos_;
        }
        if (!Aligned()) {
          while (!AtEnd() && IsBlank(bytes_[pos_])) ++pos_;
        }
      } else {
        while (!AtEnd() && !IsLineEnd() && bytes_[pos_] != delimiter_ && !(Aligned() && IsAlignedBlank(bytes_[pos_]))) {
          if (bytes_[pos_] == '"') return false;
          text += bytes_[pos_++];
        }
      }
      record.fields.push_back(Trimmed(text));
      if (Aligned()) {
        // A run of blanks is one delimiter; none ends a line.
        const std::size_t run_start = pos_;
        while (!AtEnd() && IsAlignedBlank(bytes_[pos_])) ++pos_;
        if (AtEnd()) return true;
        if (IsLineEnd()) {
          TakeLineEnd();
          return true;
        }
        if (pos_ == run_start) return false;  // a byte straight after a closing quote
        continue;
      }
      if (AtEnd()) return true;
      if (bytes_[pos_] == delimiter_) {
        ++pos_;
        continue;
      }
      if (IsLineEnd()) {
        TakeLineEnd();
        return true;
      }
      return false;  // a byte after a closing quote
    }
  }

  std::string_view bytes_;
  char delimiter_;
  std::size_t pos_ = 0;
  std::int64_t line_ = 1;
};

enum class TCellRead { Missing, Number, Refused };

// The usual number form: an optional sign, digits with an optional point and
// at least one digit, an optional exponent with digits.
bool IsUsualForm(const std::string& text) {
  const auto digits = [&text](std::size_t& i) {
    const std::size_t from = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - from;
  };
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t mantissa = digits(i);
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits(i);
  }
  if (mantissa == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits(i) == 0) return false;
  }
  return i == text.size();
}

// Whether a number of the usual form that is out of the double range is
// below it: its leading nonzero digit stands before the decimal point by a
// negative count of places.
bool BelowTheRange(const std::string& text) {
  const std::size_t e = text.find_first_of("eE");
  const std::string mantissa = text.substr(0, e);
  std::int64_t exponent = 0;
  if (e != std::string::npos) {
    std::size_t i = e + 1;
    const bool negative = text[i] == '-';
    if (text[i] == '+' || text[i] == '-') ++i;
    for (; i < text.size(); ++i) exponent = std::min<std::int64_t>(exponent * 10 + (text[i] - '0'), 1'000'000'000);
    if (negative) exponent = -exponent;
  }
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_of("123456789");
  const std::int64_t places =
      first < point ? static_cast<std::int64_t>(point - first) - 1 : -static_cast<std::int64_t>(first - point);
  return places + exponent < 0;
}

TCellRead ReadCell(const std::string& field, const TReadOptions& options, const std::vector<std::string>& missing,
                   double& value) {
  if (field.empty() || std::find(missing.begin(), missing.end(), Lower(field)) != missing.end()) {
    return TCellRead::Missing;
  }
  if (field.size() > 64) return TCellRead::Refused;
  std::string text = field;
  if (options.syntax.decimal_comma) {
    if (text.find('.') != std::string::npos) return TCellRead::Refused;
    std::replace(text.begin(), text.end(), ',', '.');
  }
  if (!IsUsualForm(text)) return TCellRead::Refused;
  const std::string body = text[0] == '+' ? text.substr(1) : text;
  const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
  if (end != body.data() + body.size()) return TCellRead::Refused;
  if (error == std::errc::result_out_of_range) {
    if (!BelowTheRange(text)) return TCellRead::Refused;
    value = std::copysign(0.0, text[0] == '-' ? -1.0 : 1.0);
  }
  return TCellRead::Number;
}

TReferenceTable Refused(std::int64_t line = 0, std::int64_t column = 0) {
  TReferenceTable table;
  table.refused = true;
  table.line = line;
  table.column = column;
  return table;
}

}  // namespace

TReferenceTable ReadTable(std::string_view bytes, TInputFormat format, const TReadOptions& options,
                          std::int32_t max_pairs) {
  const char delimiter = options.syntax.delimiter.value_or(format == TInputFormat::Tsv ? '\t' : ',');
  if (delimiter == '"' || delimiter == '\r' || delimiter == '\n') return Refused();
  // Without a header, a column is chosen by its number only.
  const std::int64_t expr_number = options.choice.expr ? options.choice.expr->number : 1;
  const std::int64_t calc_number = options.choice.calc ? options.choice.calc->number : 2;
  std::int64_t id_column = options.choice.id ? options.choice.id->number : 0;
  if (!options.syntax.header &&
      (expr_number == 0 || (options.choice.calc_needed && calc_number == 0) || (options.choice.id && id_column == 0))) {
    return Refused();
  }

  std::vector<std::string> missing;
  for (const std::string& word :
       options.conversion.missing.value_or(std::vector<std::string>{"NA", "NaN", "N/A", "null"})) {
    if (!Trimmed(word).empty()) missing.push_back(Lower(Trimmed(word)));
  }

  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  const TSplit split = TSplitter(bytes, delimiter).Split();
  const std::vector<TRecord>& records = split.records;

  TReferenceTable table;
  std::size_t first_row = 0;
  std::size_t width = 0;
  std::int64_t expr_column = expr_number;
  std::int64_t calc_column = calc_number;
  if (options.syntax.header && !records.empty()) {
    const std::vector<std::string>& names = records[0].fields;
    first_row = 1;
    width = names.size();
    if (!options.choice.expr && names.size() > 2) return Refused();
    const auto resolve = [&](const TColumnRef& ref) -> std::int64_t {
      if (ref.number > 0) return static_cast<std::uint64_t>(ref.number) <= names.size() ? ref.number : 0;
      if (std::count(names.begin(), names.end(), ref.name) != 1) return 0;
      return std::find(names.begin(), names.end(), ref.name) - names.begin() + 1;
    };
    expr_column = resolve(options.choice.expr.value_or(TColumnRef{"", 1}));
    if (expr_column == 0) return Refused();
    table.columns.expr_name = names[static_cast<std::size_t>(expr_column - 1)];
    if (options.choice.calc_needed) {
      calc_column = resolve(options.choice.calc.value_or(TColumnRef{"", 2}));
      if (calc_column == 0) return Refused();
      table.columns.calc_name = names[static_cast<std::size_t>(calc_column - 1)];
    }
    if (options.choice.id) {
      id_column = resolve(*options.choice.id);
      if (id_column == 0) return Refused();
    }
  }
  // The identifier is neither of the values' columns: known at once without
  // a header, once the header is read with one.
  const bool resolved = !options.syntax.header || !records.empty();
  if (resolved && id_column != 0 &&
      (id_column == expr_column || (options.choice.calc_needed && id_column == calc_column))) {
    return Refused();
  }

  std::int64_t kept = 0;
  for (std::size_t r = first_row; r < records.size(); ++r) {
    const TRecord& record = records[r];
    const std::size_t fields = record.fields.size();
    if (r == 0 && !options.choice.expr && fields > 2) return Refused();
    if (width == 0) width = fields;
    double values[2] = {0.0, 0.0};
    bool row_missing = false;
    const std::int64_t chosen[2] = {expr_column, options.choice.calc_needed ? calc_column : 0};
    for (int k = 0; k < 2; ++k) {
      const std::int64_t column = chosen[k];
      if (column == 0) continue;
      if (static_cast<std::uint64_t>(column) > fields) return Refused(record.line, column);
      switch (ReadCell(record.fields[static_cast<std::size_t>(column - 1)], options, missing, values[k])) {
        case TCellRead::Missing:
          row_missing = true;
          break;
        case TCellRead::Refused:
          return Refused(record.line, column);
        case TCellRead::Number:
          break;
      }
    }
    if (options.choice.id && static_cast<std::uint64_t>(id_column) > fields) return Refused(record.line, id_column);
    if (fields != width) return Refused(record.line);
    if (row_missing) {
      ++table.columns.skipped;
      continue;
    }
    ++kept;
    table.columns.expr.push_back(values[0]);
    if (options.choice.calc_needed) table.columns.calc.push_back(values[1]);
    if (options.choice.keep_lines) table.columns.lines.push_back(record.line);
    if (options.choice.id) table.columns.ids.push_back(record.fields[static_cast<std::size_t>(id_column - 1)]);
  }
  if (split.problem_line) return Refused(*split.problem_line);
  if (records.empty()) return Refused();
  if (kept == 0 && table.columns.skipped > 0) return Refused();
  if (kept > max_pairs) return Refused();
  return table;
}

}  // namespace velmora::reference
