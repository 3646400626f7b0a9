#pragma once
// The chosen sheet streamed row by row under the table rules: its header's
// names, each cell classified as the table readers classify a field, the
// kept rows built into columns.

#include <cstdint>
#include <string>

#include "input/ColumnChoice.h"
#include "input/ReadOptions.h"
#include "input/XlsxArchive.h"
#include "input/XlsxReader.h"
#include "input/XlsxSharedStrings.h"
#include "input/XlsxStyles.h"

namespace velmora::xlsx {

// What the sheet's cells refer to elsewhere in the workbook.
struct TSheetSetup {
  std::string sheet_name;
  const TSharedStringsPart* strings = nullptr;
  const TStylesPart* styles = nullptr;
  bool full_calc_on_load = false;
};

// Reads the sheet part `part_name` into `read`: its columns (a study's with
// `study`) and the values stored as text, or its problem.
void ReadSheet(TXlsxArchive& archive, const std::string& part_name, const TSheetSetup& setup,
               const TReadOptions& options, std::int32_t max_pairs, const TStudyTableRequest* study, TXlsxRead& read);

}  // namespace velmora::xlsx
