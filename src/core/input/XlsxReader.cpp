// The workbook reader: the package's relationships lead to the workbook, its
// sheets, shared strings and styles; the chosen sheet is then streamed row by
// row into the columns under the table rules (XlsxSheet).

#include "input/XlsxReader.h"

#include <string>
#include <variant>

#include "input/XlsxRelationships.h"
#include "input/XlsxSharedStrings.h"
#include "input/XlsxSheet.h"
#include "input/XlsxStyles.h"
#include "input/XlsxWorkbook.h"
#include "text/TerminalSafe.h"

namespace velmora {

namespace {

using namespace xlsx;

// A result that carries only the message; its columns and sheet stay empty.
TXlsxRead Problem(std::string message) {
  TXlsxRead read;
  read.error.emplace().message = std::move(message);
  return read;
}

// Follows the package: its relationships name the workbook, the workbook's relationships name the
// sheets' parts, the shared strings and the styles, and the chosen sheet is then read with them.
TXlsxRead ReadWorkbook(TXlsxArchive& archive, const TReadOptions& options, std::int32_t max_pairs,
                       const TStudyTableRequest* study) {
  if (!archive.Has("_rels/.rels")) {
    // A zip archive with these two entries and no _rels/.rels is taken for an OpenDocument
    // spreadsheet.
    if (archive.Has("mimetype") && archive.Has("content.xml")) {
      return Problem("the file is an OpenDocument spreadsheet (.ods), not .xlsx; save it as .xlsx or CSV.");
    }
    return Problem("the file is a zip archive but not an .xlsx workbook (it has no _rels/.rels).");
  }
  TRelationshipsPart package("");
  if (auto problem = package.Parse(archive, "_rels/.rels")) return Problem(*problem);
  std::string workbook_name;
  // With several officeDocument relationships, the last one met in by_id's order wins.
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
  // The workbook's relationships are optional; without them no sheet gets a part, and a sheet's
  // part is then checked with Has below.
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
    // A sheet with no matching relationship keeps the part and kind it had; a kind is set only for
    // a worksheet or a chartsheet.
    if (found == relationships.by_id.end()) continue;
    sheet.part = found->second.target;
    if (EndsWith(found->second.type, "/worksheet")) {
      sheet.kind = TSheetKind::Worksheet;
    } else if (EndsWith(found->second.type, "/chartsheet")) {
      sheet.kind = TSheetKind::Chartsheet;
    }
  }
  const auto choice = ChooseSheet(workbook.sheets, options.choice.sheet);
  if (const std::string* problem = std::get_if<std::string>(&choice)) return Problem(*problem);
  const TSheetEntry& sheet = *std::get<const TSheetEntry*>(choice);
  if (!archive.Has(sheet.part)) {
    TXlsxRead read =
        Problem("the workbook has no part " + sheet.part + " for its sheet \"" + TerminalSafe(sheet.name) + "\".");
    // The sheet's name goes with the problem, so a caller can say which sheet lacked its part.
    read.sheet = sheet.name;
    return read;
  }

  TSharedStringsPart strings;
  // Shared strings and styles are optional; when either is not there, ReadSheet gets it empty.
  if (!strings_name.empty() && archive.Has(strings_name)) {
    if (auto problem = strings.Parse(archive, strings_name)) return Problem(*problem);
  }
  TStylesPart styles;
  if (!styles_name.empty() && archive.Has(styles_name)) {
    if (auto problem = styles.Parse(archive, styles_name)) return Problem(*problem);
  }
  TXlsxRead read;
  read.sheet = sheet.name;
  ReadSheet(archive, sheet.part, TSheetSetup{sheet.name, &strings, &styles, workbook.full_calc_on_load}, options,
            max_pairs, study, read);
  return read;
}

TXlsxRead ReadArchive(TByteSource& source, const TReadOptions& options, std::int32_t max_pairs,
                      const TXlsxLimits& limits, const TStudyTableRequest* study) {
  TXlsxArchive archive;
  if (std::optional<std::string> problem = archive.Open(source, limits)) {
    // A failed read of the source is reported by its errno; the message is empty in that case.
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

TXlsxRead ReadXlsx(TByteSource& source, const TReadOptions& options, std::int32_t max_pairs,
                   const TXlsxLimits& limits) {
  return ReadArchive(source, options, max_pairs, limits, nullptr);
}

TXlsxRead ReadStudyXlsx(TByteSource& source, const TReadOptions& options, const TStudyTableRequest& study,
                        std::int32_t max_pairs, const TXlsxLimits& limits) {
  // Clears the calc choice and calc_needed on a copy, so the caller's options stay as they are.
  TReadOptions sheet = options;
  sheet.choice.calc.reset();
  sheet.choice.calc_needed = false;
  return ReadArchive(source, sheet, max_pairs, limits, &study);
}

}  // namespace velmora
