#include "outputs/TidyTable.h"

#include "LongTable.h"
#include "io/ReplaceFile.h"

namespace velmora::cli {

namespace {

void WriteOne(const std::string& file, const std::string& text, std::FILE* out, TDiagnostics& diagnostics) {
  if (file == kStandardStream) {
    std::fwrite(text.data(), 1, text.size(), out);
    std::fflush(out);
  } else if (const int error = ReplaceFile(file, text); error != 0) {
    diagnostics.Fail(file, SystemErrorText(error));
  }
}

}  // namespace

std::string TidyHeader(char delimiter) { return present::LongTableHeader(delimiter); }

std::string TidyRows(const std::string& file, const TStudy& study, char delimiter) {
  return present::LongTableText(file, study, delimiter);
}

void AddTables(const std::string& file, const TStudy& study, const TStudyOptions& options, TTables& tables) {
  if (options.table_file) tables.long_rows += TidyRows(file, study, options.TableDelimiter());
  if (options.wide_file) tables.wide.push_back({file, present::LongRows(study, present::TPlaceRows{})});
}

void WriteTables(const TStudyOptions& options, const TTables& tables, std::FILE* out, TDiagnostics& diagnostics) {
  if (options.table_file) {
    WriteOne(*options.table_file, TidyHeader(options.TableDelimiter()) + tables.long_rows, out, diagnostics);
  }
  if (options.wide_file) {
    WriteOne(*options.wide_file, present::WideTableText(present::WideTable(tables.wide), options.WideDelimiter()), out,
             diagnostics);
  }
}

}  // namespace velmora::cli
