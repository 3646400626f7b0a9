#pragma once
// Reads an input of a run (a data file or a training set) into columns,
// with the companion's rule for opening it and the system's words for an
// input that cannot be opened or read; the digest of its bytes on request.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "input/ColumnChoice.h"
#include "input/ReadOptions.h"
#include "input/StudyColumns.h"
#include "input/TableFormat.h"

namespace velmora {

// The most pairs an input may hold unless the caller says otherwise.
inline constexpr std::int32_t kDefaultMaxPairs = 10000000;

// An input read into columns.
struct TInputData {
  // The count the window's label shows, once known: a pairs file's
  // announced count as soon as its line was read, a table's kept rows once
  // the table was read.
  std::optional<std::int32_t> count;
  bool loaded = false;  // the whole input was read and closed
  // The data set: `count` pairs (none below 0), once loaded.
  std::vector<double> expr, calc;
  // A table's header names of the two columns (none without a header) and
  // the rows skipped for a missing value, once the table was read.
  std::optional<std::string> expr_column, calc_column;
  std::optional<std::int64_t> skipped;
  // The pairs a pairs file holds, when fewer than its count announces (the
  // rest read as (0, 0)).
  std::optional<std::int64_t> held;
  // A study table's columns, when it was read as one.
  std::optional<TStudyColumns> study;
  // With the report, for each pair the line on which its record starts (0
  // for a pair a pairs file does not hold); with --id, each pair's id text.
  std::vector<std::int64_t> lines;
  std::vector<std::string> ids;
  // A workbook's sheet, once chosen, and the values of its two columns that
  // it stored as text.
  std::optional<std::string> sheet;
  std::int64_t numbers_as_text = 0;
  // When asked for, the size and SHA-256 (hexadecimal) of every byte of the
  // input, once read to its end.
  std::optional<std::uint64_t> size;
  std::optional<std::string> sha256;
  // Why reading stopped: the text after "FILE: ", in the system's words for
  // an input that cannot be opened or read.
  std::optional<std::string> problem;
};

// Reads `file` ("-" is standard input) in `format`. With `study`, a table
// is read as a study table into `study` of the result. With `digest`, the
// input is read to its end and its size and SHA-256 kept. Raises nothing.
TInputData ReadInput(const std::string& file, TInputFormat format, const TReadOptions& options, std::int32_t max_pairs,
                     const TStudyTableRequest* study = nullptr, bool digest = false);

}  // namespace velmora
