#pragma once
// Reads the expr and calc columns of a table (CSV or TSV, parsed by libcsv),
// whose values are numbers in the usual form rounded correctly, or of a
// pairs-format file, read with the data file's own rules.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "input/ByteSource.h"
#include "input/ColumnChoice.h"
#include "input/NumberSyntax.h"
#include "input/ReadError.h"
#include "input/ReadOptions.h"
#include "input/StudyColumns.h"
#include "input/TableFormat.h"

namespace velmora {

struct TTableColumns {
  std::vector<double> expr;
  std::vector<double> calc;
  // The header names of the two columns; none without a header.
  std::optional<std::string> expr_name;
  std::optional<std::string> calc_name;
  std::int64_t skipped = 0;  // rows without a value in expr or calc
  // With keep_lines, for each kept row the line on which its record starts
  // (a pairs file: its first value; 0 for a pair the file does not hold).
  std::vector<std::int64_t> lines;
  // With an id column, each kept row's text there (trimmed, maybe empty).
  std::vector<std::string> ids;
};

// What a read gives: the columns, or the problem that stopped it with the
// columns left empty. The error's message is the text before ErrorBoxText
// ("line 3, column pIC50: \"x\" is not a number.", "I/O error 5"); a failed
// read carries its errno in system_error. In a table, the line is the one on
// which the problem's record starts, given where the message names a line
// (a failed read: the line reached), and the column is the table's column
// number with its header name where the message names a column.
struct TTableRead {
  TTableColumns columns;
  std::optional<TReadError> error;
};

// Reads a table of `format` (CSV or TSV) from `source`. A value is an optional
// sign, digits with an optional "." (at least one digit) and an optional
// exponent with digits, rounded correctly to a double (one too small for a
// double reads as zero). Rows whose expr or calc field is empty or a
// missing-value word are skipped; more than `max_pairs` kept rows is an error
// once the whole table has been read.
TTableRead ReadTable(TByteSource& source, TInputFormat format, const TReadOptions& options, std::int32_t max_pairs);

struct TStudyTableRead {
  TStudyColumns columns;
  std::optional<TReadError> error;
};

// Reads a study table of `format` (CSV or TSV): every row, with the same
// rules for values, rows and messages as ReadTable; a missing value is NaN.
// More than `max_pairs` rows is an error.
TStudyTableRead ReadStudyTable(TByteSource& source, TInputFormat format, const TReadOptions& options,
                               const TStudyTableRequest& study, std::int32_t max_pairs);

// Reads the two columns of `source` in `format`, the pairs format included,
// without touching the data set, the window or the run's results: for a
// second input of a run, such as a training set. A pairs file reads as the
// Start run would read it; its problems are the run's failure messages.
// Raises nothing.
TTableRead ReadColumns(TByteSource& source, TInputFormat format, const TReadOptions& options, std::int32_t max_pairs);

// The same for the file at `path` ("-" is standard input), opened as any
// readable input; a file that cannot be opened or closed gives its system
// error, without a line.
TTableRead ReadColumns(const std::string& path, TInputFormat format, const TReadOptions& options,
                       std::int32_t max_pairs);

}  // namespace velmora
