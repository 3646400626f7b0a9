#pragma once
// The wide form of the long table: one row per file, model and set, one
// column per value (with its bounds under intervals), as --table-wide writes
// it and Python's to_frame(wide=True) shows it.

#include <optional>
#include <string>
#include <vector>

#include "LongTable.h"

namespace velmora::present {

// A field of the wide table: a number, a word (a value the catalogue gives
// no number, such as mae_judgement or max_abs_error_id) or nothing.
struct TWideField {
  std::optional<double> number;
  std::optional<std::string> word;
};

struct TWideRow {
  std::string file, model;
  std::optional<std::string> set;
  std::string reference;           // the set's comparison's first model, where there is one
  std::vector<TWideField> fields;  // in the order of the table's columns
};

struct TWideTable {
  // After file, model, set and reference: each value name in the order the
  // rows first give it, followed by NAME_lower and NAME_upper where some
  // row of it has an interval.
  std::vector<std::string> columns;
  std::vector<bool> words;  // per column: whether it holds words (else numbers)
  std::vector<TWideRow> rows;
};

// The rows of each file, in order, as one wide table. A value a file does
// not give is empty there; a number is the row's value, a word its text.
struct TFileRows {
  std::string file;
  std::vector<TLongRow> rows;
};
TWideTable WideTable(const std::vector<TFileRows>& files);

// The table as text: the header file,model,set,reference and the columns,
// then one line per row, numbers and fields as the long table writes them.
std::string WideTableText(const TWideTable& table, char delimiter);

}  // namespace velmora::present
