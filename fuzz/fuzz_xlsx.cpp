// The workbook reader on arbitrary bytes: as a whole archive, and as the XML
// parts of a small workbook packed here (so that the parsers behind the
// archive see the fuzzer's bytes), under a few option sets and caps. Either
// a problem with a message and a place within a sheet, or columns of finite
// values of equal length; the same bytes always give the same value.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ZipBuilder.h"
#include "input/ByteSource.h"
#include "input/XlsxReader.h"

namespace {

using namespace velmora;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "the workbook reader broke a rule: %s\n", what);
  std::abort();
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

bool SameValue(const TXlsxRead& a, const TXlsxRead& b) {
  return a.error == b.error && SameBits(a.columns.expr, b.columns.expr) && SameBits(a.columns.calc, b.columns.calc) &&
         a.columns.expr_name == b.columns.expr_name && a.columns.calc_name == b.columns.calc_name &&
         a.columns.skipped == b.columns.skipped && a.sheet == b.sheet && a.numbers_as_text == b.numbers_as_text;
}

// The parts after the first byte, split at "\n====\n": the sheet, the shared
// strings, the styles and the workbook, each a whole XML document.
std::vector<std::string_view> Parts(std::string_view rest) {
  std::vector<std::string_view> parts;
  constexpr std::string_view kMark = "\n====\n";
  while (parts.size() < 4) {
    const std::size_t at = rest.find(kMark);
    parts.push_back(rest.substr(0, at));
    if (at == std::string_view::npos) break;
    rest.remove_prefix(at + kMark.size());
  }
  return parts;
}

std::string PackedWorkbook(std::string_view rest, bool deflate) {
  const std::vector<std::string_view> parts = Parts(rest);
  std::vector<testing::TZipEntry> entries =
      testing::WorkbookEntries({.rows = "", .strings = {"<t>x</t>"}, .styles = "<cellXfs/>", .deflate = deflate});
  const char* const names[] = {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml", "xl/workbook.xml"};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    for (testing::TZipEntry& entry : entries) {
      if (entry.name == names[i]) entry.data = std::string(parts[i]);
    }
  }
  return testing::BuildZip(entries);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const unsigned choice = static_cast<unsigned char>(bytes[0]);
  const std::string archive =
      (choice & 1) != 0 ? PackedWorkbook(bytes.substr(1), (choice & 2) != 0) : std::string(bytes.substr(1));
  TReadOptions options;
  options.syntax.header = (choice & 4) == 0;
  options.choice.calc_needed = (choice & 8) == 0;
  if ((choice & 16) != 0) options.conversion.missing = std::vector<std::string>{"-", "."};
  if ((choice & 32) != 0) options.choice.sheet = (choice & 64) != 0 ? "1" : "Sheet1";
  if ((choice & 128) != 0 && options.syntax.header) {
    options.choice.expr = TColumnRef{"expr", 0};
    options.choice.calc = TColumnRef{"", 2};
  }
  TXlsxLimits limits;
  if ((choice & 2) != 0 && (choice & 1) == 0) {
    limits.total = 1 << 16;
    limits.ratio = 50;
    limits.ratio_floor = 1024;
  }
  TMemorySource source(archive);
  const TXlsxRead read = ReadXlsx(source, options, 3, limits);
  // A second read, for one input in eight, must give the same value.
  if (size % 8 == 0) {
    TMemorySource again_source(archive);
    if (!SameValue(read, ReadXlsx(again_source, options, 3, limits))) Fail("two reads of the same bytes differ");
  }
  if (read.error) {
    if (read.error->message.empty()) Fail("a problem without a message");
    if (!read.columns.expr.empty() || !read.columns.calc.empty()) Fail("columns beside a problem");
    if (read.error->line < 0 || read.error->line > 1048576) Fail("a row beyond the sheet");
    if (read.error->column < 0 || read.error->column > 16384) Fail("a column beyond the sheet");
    return 0;
  }
  const TTableColumns& columns = read.columns;
  if (columns.expr.empty() && columns.skipped > 0) Fail("skipped rows and no kept one, without a problem");
  if (columns.expr.size() > 3) Fail("more rows than max_pairs");
  if (options.choice.calc_needed ? columns.calc.size() != columns.expr.size() : !columns.calc.empty()) {
    Fail("columns of different lengths");
  }
  for (const std::vector<double>* column : {&columns.expr, &columns.calc}) {
    for (const double value : *column) {
      if (!std::isfinite(value)) Fail("a value that is not finite");
    }
  }
  if (read.numbers_as_text < 0 || columns.skipped < 0) Fail("a negative count");

  // The study read of the same columns: its rows with both values are the
  // pairs the plain read kept, in order, and the others its skipped rows.
  // (All of a study's rows count towards its limit, and a study refuses a
  // model that is the expr column, which a plain read may take as both.)
  if (options.choice.calc_needed) {
    TStudyTableRequest study{{"2"}, std::nullopt};
    TReadOptions study_options = options;
    if (!study_options.choice.expr) study_options.choice.expr = TColumnRef{"", 1};
    TMemorySource study_source(archive);
    const TXlsxRead s = ReadStudyXlsx(study_source, study_options, study, 3, limits);
    if (s.error) {
      if (s.error->message.find("pairs; at most") == std::string::npos &&
          s.error->message.find("cannot be a model") == std::string::npos) {
        Fail("a study read refused where the plain one reads");
      }
      return 0;
    }
    if (s.study.models.size() != 1 || s.study.models[0].size() != s.study.expr.size()) Fail("the study's models");
    if (s.sheet != read.sheet || s.numbers_as_text != read.numbers_as_text) Fail("the study's sheet or notes");
    std::vector<double> expr, calc;
    std::int64_t skipped = 0;
    for (std::size_t row = 0; row < s.study.expr.size(); ++row) {
      if (std::isnan(s.study.expr[row]) || std::isnan(s.study.models[0][row])) {
        ++skipped;
      } else {
        expr.push_back(s.study.expr[row]);
        calc.push_back(s.study.models[0][row]);
      }
    }
    const auto same = [](const std::vector<double>& a, const std::vector<double>& b) {
      return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
    };
    if (!same(expr, columns.expr) || !same(calc, columns.calc) || skipped != columns.skipped) {
      Fail("the study read against the plain one");
    }
  }
  return 0;
}
