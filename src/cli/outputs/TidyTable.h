#pragma once
// The --table and --table-wide outputs: a study's results in long form (one
// row per file, model, set and value) and in wide form (one row per file,
// model and set) for pandas or R; the rows are the page library's long table
// (LongTable.h, LongTableWide.h).

#include <cstdio>
#include <string>
#include <vector>

#include "Diagnostics.h"
#include "LongTableWide.h"
#include "RunRequest.h"
#include "study/Study.h"

namespace velmora::cli {

// The header row: file,model,set,value_name,value,lower,upper,text,reference
// (with the delimiter), and its line end.
std::string TidyHeader(char delimiter);

// The rows of one file's study (present::LongTableText): numbers in their
// shortest text that reads back to the same double, with a full stop, an
// undefined one empty; the words in text; fields holding the delimiter, a
// quote or a line end quoted, quotes doubled.
std::string TidyRows(const std::string& file, const TStudy& study, char delimiter);

// The rows of every file of a call, as the two tables take them.
struct TTables {
  std::string long_rows;                 // --table's lines after its header
  std::vector<present::TFileRows> wide;  // --table-wide's rows, by file
};

// Adds one file's study to the tables the request asks for.
void AddTables(const std::string& file, const TStudy& study, const TStudyOptions& options, TTables& tables);

// Writes the tables the request asks for: on standard output for "-" (the
// texts were not written), else into their files.
void WriteTables(const TStudyOptions& options, const TTables& tables, std::FILE* out, TDiagnostics& diagnostics);

}  // namespace velmora::cli
