#include "input/TableFormat.h"

#include "text/Ascii.h"

namespace velmora {

const char* FormatName(TInputFormat format) {
  switch (format) {
    case TInputFormat::Csv:
      return "csv";
    case TInputFormat::Tsv:
      return "tsv";
    case TInputFormat::Xlsx:
      return "xlsx";
    case TInputFormat::Pairs:
      break;
  }
  return "pairs";
}

std::optional<TInputFormat> FormatFromText(std::string_view text) {
  for (TInputFormat format : {TInputFormat::Pairs, TInputFormat::Csv, TInputFormat::Tsv, TInputFormat::Xlsx}) {
    if (text == FormatName(format)) return format;
  }
  return std::nullopt;
}

TInputFormat FormatFromName(std::string_view file_name) {
  if (EndsWithIgnoringCase(file_name, ".csv")) return TInputFormat::Csv;
  if (EndsWithIgnoringCase(file_name, ".tsv") || EndsWithIgnoringCase(file_name, ".tab")) return TInputFormat::Tsv;
  if (EndsWithIgnoringCase(file_name, ".xlsx") || EndsWithIgnoringCase(file_name, ".xlsm")) return TInputFormat::Xlsx;
  return TInputFormat::Pairs;
}

std::optional<std::string> UnreadWorkbookHint(std::string_view file_name) {
  for (const char* suffix : {".xls", ".xlsb", ".ods"}) {
    if (EndsWithIgnoringCase(file_name, suffix)) {
      return std::string("a ") + suffix + " workbook cannot be read; save it as .xlsx or CSV.";
    }
  }
  return std::nullopt;
}

std::optional<TColumnRef> ColumnRefFromText(std::string_view text) {
  const std::string_view trimmed = TrimSpaceTab(text);
  if (trimmed.empty()) return std::nullopt;
  if (trimmed.find_first_not_of("0123456789") != std::string_view::npos) return TColumnRef{std::string(trimmed), 0};
  constexpr std::int64_t kLargest = std::int64_t{1} << 62;
  std::int64_t number = 0;
  for (char c : trimmed) {
    number = number * 10 + (c - '0');
    if (number > kLargest) return std::nullopt;
  }
  if (number == 0) return std::nullopt;
  return TColumnRef{"", number};
}

bool IsFieldBlank(char c, char delimiter) { return IsSpaceOrTab(c) && c != delimiter; }

}  // namespace velmora
