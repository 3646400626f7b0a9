#pragma once
// The records of a CSV or TSV table as libcsv ends its fields: the header's
// names, each field classified, every record checked against the table's
// width and its chosen columns, the kept rows built into columns.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/CellClass.h"
#include "input/ColumnBuilder.h"
#include "input/ColumnChoice.h"
#include "input/ReadError.h"
#include "input/ReadOptions.h"

namespace velmora {

class TTableRecords {
 public:
  // `study`, when not null, makes it a study read.
  TTableRecords(char delimiter, const TReadOptions& options, std::int32_t max_pairs, const TStudyTableRequest* study);

  // Once the delimiter is known to be usable: without a header, the columns
  // are chosen by number at once.
  void Begin();

  bool InRecord() const { return in_record_; }
  std::int64_t RecordLine() const { return record_line_; }
  void StartRecord(std::int64_t line);
  // A field of the record on `line` (a field starts a record where none is).
  void Field(std::string_view raw, std::int64_t line);
  void Record();
  // Once the whole table went through libcsv: no records, no rows to keep,
  // too many rows.
  void Finish();

  const std::optional<TReadError>& Error() const { return error_; }
  // The first problem ends the read: `message` with where it lies.
  void Stop(std::string message, std::int64_t line = 0, std::size_t index = kNoColumn);
  // A problem of the record starting on `line`, the message led by the line.
  void StopAtLine(std::int64_t line, const std::string& rest, std::size_t index = kNoColumn);

  TTableColumns TakeColumns() { return builder_.TakeColumns(); }
  TStudyColumns TakeStudy() { return builder_.TakeStudy(); }

 private:
  // A field classified: its value, or why it is none, as the message shows it.
  struct TCell {
    TCellKind kind = TCellKind::Missing;
    double value = 0.0;
    std::string shown;  // for a field that is not a number
  };

  void Classify(std::string_view text, TCell& cell) const;
  bool CheckCell(const TCell& cell, std::size_t index, std::size_t fields, std::int64_t line);
  void StopAtWidth(std::int64_t line, std::size_t fields, bool only_whole_numbers);
  void ChooseColumns();
  void StudyRecord(std::int64_t line, std::size_t fields, bool only_whole_numbers);
  void EndRow(std::int64_t line);

  const TReadOptions& options_;
  const TStudyTableRequest* study_;
  const char delimiter_;
  const TCellClassifier classifier_;
  TColumnBuilder builder_;
  std::optional<TReadError> error_;
  bool reading_header_ = true;
  std::vector<std::string> names_;
  std::size_t expr_index_ = kNoColumn;
  std::size_t calc_index_ = kNoColumn;
  std::size_t id_index_ = kNoColumn;
  std::size_t set_index_ = kNoColumn;
  std::vector<std::size_t> model_index_;
  bool in_record_ = false;
  std::int64_t record_line_ = 1;  // where the current record started
  std::size_t field_index_ = 0;
  std::size_t width_ = 0;           // the fields of the header, or of the first row
  std::int64_t width_line_ = 0;     // the line of that first row without a header
  bool only_whole_numbers_ = true;  // every field of the record so far
  std::int64_t records_ = 0;
  TCell expr_cell_;
  TCell calc_cell_;
  std::vector<TCell> model_cells_;  // by model slot
};

}  // namespace velmora
