#pragma once
// What the open panel shows of a file before any run: a table's header
// names and first records, a pairs file's first lines, a workbook's sheets.
// A preview only: the run reads the file through the core's readers, whose
// rules and messages decide.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/ReadOptions.h"
#include "input/TableFormat.h"

namespace velmora::studio {

struct TPreview {
  std::vector<std::string> header;             // a table's names; empty otherwise
  std::vector<std::vector<std::string>> rows;  // the first records (a pairs file: its lines)
  std::vector<std::string> sheets;             // a workbook's sheets, in tab order
  std::optional<std::string> problem;
};

// The first `rows` records of `bytes`, a CSV or TSV table split at
// `delimiter` (quoted fields as the table readers take them), the first as
// the header when `header`.
TPreview PreviewTableText(std::string_view bytes, char delimiter, bool header, std::size_t rows);

// The preview of `file` read in `format`.
TPreview PreviewFile(const std::string& file, TInputFormat format, const TSyntaxOptions& syntax, std::size_t rows = 20);

}  // namespace velmora::studio
