#pragma once
// Writes zip archives for the workbook tests and the fuzz target: entries
// stored or deflated (zlib), with the flags and sizes a test may falsify,
// and a minimal workbook of one sheet around a sheet's rows.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora::testing {

struct TZipEntry {
  std::string name;
  std::string data;
  bool deflate = false;
  std::uint16_t flags = 0;                                    // bit 0: encrypted
  std::optional<std::uint32_t> declared_size = std::nullopt;  // else the data's size
};

std::string BuildZip(const std::vector<TZipEntry>& entries);

struct TWorkbookParts {
  std::string rows = {};                  // the <row> elements of sheet "Sheet1"
  std::string workbook_tail = {};         // after <sheets> in workbook.xml, such as <calcPr .../>
  std::vector<std::string> strings = {};  // shared strings, each an <si>'s content
  std::string styles = {};                // the content of styles.xml's root, if any
  bool deflate = false;
};

// The entries of a workbook of one worksheet, "Sheet1".
std::vector<TZipEntry> WorkbookEntries(const TWorkbookParts& parts);
std::string BuildWorkbook(const TWorkbookParts& parts);

}  // namespace velmora::testing
