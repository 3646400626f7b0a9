#pragma once
// What one input of a velmora-stats call gave: the data as read, its study
// (every value computed once), and the problem that ended the run. Every
// output renders from this record alone.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "input/ReadInput.h"
#include "input/TableFormat.h"
#include "study/Study.h"

namespace velmora::cli {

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
