// The open panel's preview: the first bytes of a text file split into
// records, or a workbook's list of sheets from its workbook part.

#include "TablePreview.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "input/XlsxArchive.h"
#include "input/XlsxRelationships.h"
#include "input/XlsxWorkbook.h"

namespace velmora::studio {

namespace {

constexpr std::size_t kPreviewBytes = 1 << 16;

// The first `limit` bytes of `file`, read in pieces (never `limit` bytes
// taken at once for a short file).
std::optional<std::string> ReadBytes(const std::string& file, std::size_t limit, std::string& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::string(std::strerror(errno));
  char piece[1 << 16];
  bytes.clear();
  while (bytes.size() < limit) {
    in.read(piece, static_cast<std::streamsize>(std::min(sizeof piece, limit - bytes.size())));
    bytes.append(piece, static_cast<std::size_t>(in.gcount()));
    if (!in) break;
  }
  if (in.bad()) return std::string(std::strerror(errno));
  return std::nullopt;
}

TPreview PreviewWorkbook(const std::string& file) {
  TPreview preview;
  std::string bytes;
  if (auto problem = ReadBytes(file, std::size_t{1} << 30, bytes)) {
    preview.problem = *problem;
    return preview;
  }
  TXlsxArchive archive;
  if (auto problem = archive.OpenBytes(bytes, {})) {
    preview.problem = *problem;
    return preview;
  }
  xlsx::TRelationshipsPart package("");
  if (!archive.Has("_rels/.rels") || package.Parse(archive, "_rels/.rels")) {
    preview.problem = "not an .xlsx workbook";
    return preview;
  }
  for (const auto& [id, relationship] : package.by_id) {
    if (!xlsx::EndsWith(relationship.type, "/officeDocument")) continue;
    xlsx::TWorkbookPart workbook;
    if (auto problem = workbook.Parse(archive, relationship.target)) {
      preview.problem = *problem;
      return preview;
    }
    for (const xlsx::TSheetEntry& sheet : workbook.sheets) preview.sheets.push_back(sheet.name);
  }
  return preview;
}

}  // namespace

TPreview PreviewTableText(std::string_view bytes, char delimiter, bool header, std::size_t rows) {
  TPreview preview;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  std::vector<std::string> record;
  std::string field;
  bool quoted = false, in_quotes = false;
  const auto end_record = [&] {
    record.push_back(field);
    field.clear();
    quoted = false;
    if (header && preview.header.empty()) {
      preview.header = std::move(record);
    } else if (preview.rows.size() < rows) {
      preview.rows.push_back(std::move(record));
    }
    record.clear();
  };
  for (std::size_t i = 0; i < bytes.size() && preview.rows.size() < rows; ++i) {
    const char c = bytes[i];
    if (in_quotes) {
      if (c == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        in_quotes = false;
      } else {
        field += c;
      }
    } else if (c == '"' && field.empty() && !quoted) {
      in_quotes = quoted = true;
    } else if (c == delimiter) {
      record.push_back(field);
      field.clear();
      quoted = false;
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      end_record();
    } else {
      field += c;
    }
  }
  if (!field.empty() || !record.empty()) end_record();
  return preview;
}

TPreview PreviewFile(const std::string& file, TInputFormat format, const TSyntaxOptions& syntax, std::size_t rows) {
  if (format == TInputFormat::Xlsx) return PreviewWorkbook(file);
  std::string bytes;
  if (auto problem = ReadBytes(file, kPreviewBytes, bytes)) {
    TPreview preview;
    preview.problem = *problem;
    return preview;
  }
  if (format == TInputFormat::Pairs) {
    TPreview preview;
    std::istringstream lines(bytes);
    for (std::string line; preview.rows.size() < rows && std::getline(lines, line);) preview.rows.push_back({line});
    return preview;
  }
  return PreviewTableText(bytes, DelimiterOf(format, syntax), syntax.header, rows);
}

}  // namespace velmora::studio
