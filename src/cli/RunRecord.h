#pragma once
// What one input of a velmora-stats call gave: the data as read, its study
// (every value computed once), and the problem that ended the run. Every
// output renders from this record alone.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "input/StudyColumns.h"
#include "input/TableFormat.h"
#include "study/Study.h"

namespace velmora::cli {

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

struct TRunRecord {
  std::string file;  // as the user named it
  TInputFormat format = TInputFormat::Pairs;
  // Once read, its columns are in `input.study` whatever the file's shape: a
  // file of pairs or a table of one model is a study of one model without
  // sets.
  TInputData input;
  // The study of the columns, once they were read.
  std::optional<TStudy> study;
  // What the run wrote to standard error after "FILE: ", if anything.
  std::optional<std::string> problem;

  bool Completed() const { return !problem.has_value(); }
  // Shown as a study table: several models or a set column.
  bool IsStudyTable() const {
    return input.study && (input.study->models.size() > 1 || input.study->set_column.has_value());
  }
  // The one cell of a run that is not a study table, once its study ran.
  const TStudyCell* Plain() const {
    return study && !IsStudyTable() && study->cells.size() == 1 ? &study->cells.front() : nullptr;
  }
  const TAgreement* Agreement() const { return Plain() ? &Plain()->agreement : nullptr; }
  // Its pairs, as read (a file of pairs) or as kept (a table of one model).
  std::span<const double> Expr() const {
    return input.study ? std::span<const double>(input.study->expr) : std::span<const double>();
  }
  std::span<const double> Calc() const {
    return input.study && !input.study->models.empty() ? std::span<const double>(input.study->models.front())
                                                       : std::span<const double>();
  }
};

}  // namespace velmora::cli
