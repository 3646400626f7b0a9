// The table reader on arbitrary bytes under a few option sets: its value read
// at once, in small chunks and with a read that fails at the end; a refusal
// at the reference reader's line and column, or the reference's columns.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ChunkSource.h"
#include "ReferenceTable.h"
#include "input/ByteSource.h"
#include "input/TableReader.h"

namespace {

using namespace velmora;

using support::TChunkSource;

[[noreturn]] void Fail(const char* what, std::string_view bytes) {
  std::fprintf(stderr, "the table reader broke a rule: %s on \"%.*s\"\n", what,
               static_cast<int>(std::min<std::size_t>(bytes.size(), 200)), bytes.data());
  std::abort();
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

bool SameValue(const TTableRead& a, const TTableRead& b) {
  return a.error == b.error && SameBits(a.columns.expr, b.columns.expr) && SameBits(a.columns.calc, b.columns.calc) &&
         a.columns.expr_name == b.columns.expr_name && a.columns.calc_name == b.columns.calc_name &&
         a.columns.skipped == b.columns.skipped && a.columns.lines == b.columns.lines && a.columns.ids == b.columns.ids;
}

struct TChoice {
  TInputFormat format;
  TReadOptions options;
  std::int32_t max_pairs;
  std::size_t chunk;
};

// The options from the input's size and last byte, so that the seed tables
// are read whole as they are.
TChoice ChoiceOf(std::string_view bytes) {
  const std::uint32_t last = bytes.empty() ? 0 : static_cast<unsigned char>(bytes.back());
  std::uint32_t pick = last * 2654435761u ^ static_cast<std::uint32_t>(bytes.size());
  const auto take = [&](std::uint32_t count) {
    const std::uint32_t value = pick % count;
    pick /= count;
    return value;
  };
  TChoice choice{TInputFormat::Csv, {}, 100000, 1};
  switch (take(5)) {
    case 0:
      break;
    case 1:
      choice.format = TInputFormat::Tsv;
      break;
    case 2:
      choice.options.syntax.delimiter = ';';
      break;
    case 3:
      choice.options.syntax.delimiter = ' ';
      break;
    default:
      choice.options.syntax.delimiter = '"';  // refused
      break;
  }
  choice.options.syntax.decimal_comma = take(2) == 1;
  choice.options.syntax.header = take(3) != 0;
  const std::optional<TColumnRef> columns[][2] = {{std::nullopt, std::nullopt},
                                                  {TColumnRef{"", 2}, TColumnRef{"", 1}},
                                                  {TColumnRef{"", 3}, TColumnRef{"", 3}},
                                                  {TColumnRef{"", 1}, TColumnRef{"", 9}},
                                                  {TColumnRef{"pIC50", 0}, TColumnRef{"pred", 0}},
                                                  {TColumnRef{"a", 0}, TColumnRef{"", 2}}};
  const std::uint32_t which = take(std::size(columns));
  choice.options.choice.expr = columns[which][0];
  choice.options.choice.calc = columns[which][1];
  choice.max_pairs = take(2) == 0 ? 100000 : 3;
  choice.chunk = 1 + take(17);
  choice.options.choice.calc_needed = take(4) != 0;
  const std::vector<std::string> words[] = {{"-", " . "}, {"", "x", "NA"}, {}};
  if (const std::uint32_t w = take(std::size(words) + 1); w < std::size(words))
    choice.options.conversion.missing = words[w];
  choice.options.choice.keep_lines = take(2) == 1;
  const std::optional<TColumnRef> ids[] = {std::nullopt, TColumnRef{"", 3}, TColumnRef{"id", 0}, TColumnRef{"", 1}};
  choice.options.choice.id = ids[take(std::size(ids))];
  return choice;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const TChoice c = ChoiceOf(bytes);

  TMemorySource whole_source(bytes);
  const TTableRead whole = ReadTable(whole_source, c.format, c.options, c.max_pairs);

  // Lines end at LF, CR LF or a lone CR.
  std::int64_t line_breaks = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    line_breaks += bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'));
  }
  const auto line_ends = line_breaks + static_cast<std::int64_t>(std::count(bytes.begin(), bytes.end(), '\r'));
  if (whole.error) {
    const TReadError& error = *whole.error;
    if (error.line < 0 || error.line > line_breaks + 1) Fail("the problem's line", bytes);
    if (error.column < 0 || error.system_error != 0) Fail("the problem's column or errno", bytes);
    // A message that names a line names the error's line.
    if (error.message.rfind("line ", 0) == 0) {
      const std::string lead = "line " + std::to_string(error.line);
      if (error.message.compare(0, lead.size(), lead) != 0 || error.message.size() == lead.size() ||
          (error.message[lead.size()] != ':' && error.message[lead.size()] != ',' &&
           error.message[lead.size()] != ' ')) {
        Fail("the problem's line in its message", bytes);
      }
    } else if (error.line != 0) {
      Fail("a line without one in the message", bytes);
    }
    if (!whole.columns.expr.empty() || !whole.columns.calc.empty()) Fail("columns beside an error", bytes);
  } else {
    const TTableColumns& columns = whole.columns;
    if (columns.calc.size() != (c.options.choice.calc_needed ? columns.expr.size() : 0))
      Fail("the calc column's length", bytes);
    if (columns.expr.size() > static_cast<std::size_t>(c.max_pairs)) Fail("more pairs than allowed", bytes);
    // Each record, the header included, ends at a line end or the end of the input.
    const std::int64_t rows = static_cast<std::int64_t>(columns.expr.size()) + columns.skipped;
    if (columns.skipped < 0 || rows + (c.options.syntax.header ? 1 : 0) > line_ends + 1)
      Fail("more rows than records", bytes);
    // Kept lines (when asked) rise strictly, each within the input.
    if (columns.lines.size() != (c.options.choice.keep_lines ? columns.expr.size() : 0))
      Fail("the count of lines", bytes);
    for (std::size_t i = 0; i < columns.lines.size(); ++i) {
      if (columns.lines[i] < 1 || columns.lines[i] > line_breaks + 1 ||
          (i > 0 && columns.lines[i] <= columns.lines[i - 1])) {
        Fail("a kept line", bytes);
      }
    }
    if (columns.ids.size() != (c.options.choice.id ? columns.expr.size() : 0)) Fail("the count of ids", bytes);
    for (const std::vector<double>* column : {&columns.expr, &columns.calc}) {
      for (const double value : *column) {
        if (!std::isfinite(value)) Fail("a value that is not finite", bytes);
      }
    }
    if (c.options.syntax.header != columns.expr_name.has_value() ||
        (c.options.syntax.header && c.options.choice.calc_needed) != columns.calc_name.has_value()) {
      Fail("the column names", bytes);
    }
  }

  // The literal reader refuses the same record, or reads the same columns.
  const reference::TReferenceTable literal = reference::ReadTable(bytes, c.format, c.options, c.max_pairs);
  if (literal.refused != whole.error.has_value())
    Fail(literal.refused ? "a table the reference refuses" : "a refusal", bytes);
  if (whole.error && (whole.error->line != literal.line || whole.error->column != literal.column)) {
    Fail("the problem's line or column against the reference", bytes);
  }
  if (!whole.error) {
    const TTableColumns& a = whole.columns;
    const TTableColumns& b = literal.columns;
    if (!SameBits(a.expr, b.expr) || !SameBits(a.calc, b.calc) || a.expr_name != b.expr_name ||
        a.calc_name != b.calc_name || a.skipped != b.skipped || a.lines != b.lines || a.ids != b.ids) {
      Fail("the columns against the reference", bytes);
    }
  }

  for (const std::size_t chunk : {std::size_t{1}, c.chunk}) {
    TChunkSource source(bytes, chunk, 0);
    if (!SameValue(ReadTable(source, c.format, c.options, c.max_pairs), whole)) Fail("the value in chunks", bytes);
  }

  // The study read of the same expr and calc columns: where the plain read
  // succeeds, every row with both values is a pair it kept, in order, and
  // the others are its skipped rows.
  if (!whole.error && c.options.choice.expr && c.options.choice.calc && c.options.choice.calc_needed) {
    const TColumnRef& calc = *c.options.choice.calc;
    TStudyTableRequest study{{calc.number > 0 ? std::to_string(calc.number) : calc.name}, std::nullopt};
    TMemorySource study_source(bytes);
    const TStudyTableRead read = ReadStudyTable(study_source, c.format, c.options, study, c.max_pairs);
    // A name that holds a comma or a pattern's bytes may mean more columns
    // for a study; rows with a missing value count towards its limit.
    const bool plain_name = calc.number > 0 || calc.name.find_first_of(",*?[\\") == std::string::npos;
    if (!read.error && plain_name) {
      const TStudyColumns& columns = read.columns;
      if (columns.models.size() != 1) Fail("the study's models", bytes);
      std::vector<double> expr, model;
      std::int64_t skipped = 0;
      for (std::size_t row = 0; row < columns.expr.size(); ++row) {
        if (IsMissing(columns.expr[row]) || IsMissing(columns.models[0][row])) {
          ++skipped;
        } else {
          expr.push_back(columns.expr[row]);
          model.push_back(columns.models[0][row]);
        }
      }
      if (!SameBits(expr, whole.columns.expr) || !SameBits(model, whole.columns.calc) ||
          skipped != whole.columns.skipped || columns.lines.size() != columns.expr.size()) {
        Fail("the study read against the plain one", bytes);
      }
    } else if (read.error && plain_name && read.error->message.find("pairs") == std::string::npos &&
               // The plain read takes one column as both expr and calc; a
               // study refuses a model that is the expr column.
               read.error->message.find("cannot be a model") == std::string::npos) {
      Fail(("a study read refused where the plain one reads: " + read.error->message).c_str(), bytes);
    }
  }

  // A read failing after the last byte: the problem found before it, or the
  // read's errno.
  TChunkSource failing(bytes, c.chunk, EIO);
  const TTableRead failed = ReadTable(failing, c.format, c.options, c.max_pairs);
  if (!failed.error || !failed.columns.expr.empty()) Fail("a failed read gave columns", bytes);
  if (failed.error->system_error != 0) {
    if (failed.error->system_error != EIO || failed.error->message != "I/O error 5" ||
        failed.error->line != line_breaks + 1) {
      Fail("the failed read's error", bytes);
    }
  } else if (!(whole.error && failed.error == whole.error)) {
    Fail("the problem before a failed read", bytes);
  }
  return 0;
}
