#pragma once
// The one reader of the pairs format: the count line, then one record per
// line, read into two columns the caller gives (the window its record, the
// companion fresh ones). Problems come back as values; nothing is shown.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "input/ByteSource.h"
#include "input/ReadError.h"
#include "input/TokenReader.h"

namespace velmora {

// Reads in two steps, so that a caller can act on the count (the window
// shows it) before the records are read. The columns:
//   - elements 0..count-1 get the records, (0.0, 0.0) for those missing at
//     the end; elements from the count on keep what they held;
//   - after a problem in record i, the elements before i hold their records,
//     element i what its values gave (a value that is not a number leaves
//     the element as it was), the later ones what they held, 0.0 where the
//     column was shorter;
//   - a problem with the count leaves them alone.
// Exceptions of the source pass through with the columns as after a problem.
class TPairsReader {
 public:
  // At most `most` pairs may be announced.
  TPairsReader(TByteSource& source, std::int32_t most, std::vector<double>& expr, std::vector<double>& calc);
  TPairsReader(const TPairsReader&) = delete;
  TPairsReader& operator=(const TPairsReader&) = delete;
  ~TPairsReader();

  // Reads the count line and makes room for the count in both columns (a
  // failure to make room is kOutOfMemory, with the count set).
  std::optional<TReadError> ReadCount();
  // Reads the announced records; only after ReadCount gave no problem.
  std::optional<TReadError> ReadRecords();
  // Makes ReadRecords append to `lines`, for each record read, the line on
  // which its first value starts (0 for a record the input does not hold).
  void KeepLines(std::vector<std::int64_t>& lines) { lines_ = &lines; }

  // The announced count once read and within `most` (it may be negative:
  // then no records are read).
  std::optional<std::int32_t> Count() const { return count_; }
  // The records stored whole so far: the count, when at least 0, once
  // ReadRecords gave no problem.
  std::size_t Pairs() const { return pairs_; }
  // The records the input held of them: Pairs() less those that read as
  // (0.0, 0.0) because the input ended first.
  std::size_t Held() const { return held_; }

 private:
  // A column grown to the count only as records are read: the room is
  // reserved, each element past the old end appended when its record comes,
  // and what is left (records missing at the end, or the rest after a
  // problem) becomes 0.0 when reading stops, as if the column had been
  // zero-filled to the count first.
  class TColumnGrowth {
   public:
    TColumnGrowth(std::vector<double>& column, std::size_t count);
    TColumnGrowth(const TColumnGrowth&) = delete;
    TColumnGrowth& operator=(const TColumnGrowth&) = delete;
    // Within the reserved room: no allocation, nothing to fail.
    ~TColumnGrowth() {
      if (column_.size() < count_) column_.resize(count_, 0.0);
    }
    // Element i, appended (as 0.0) when it is the next past the end; records
    // are read in order, so i never lies further out.
    double& operator[](std::size_t i) {
      if (i == column_.size()) column_.push_back(0.0);
      return column_[i];
    }
    // Element i set to `value`, appended when it is the next past the end.
    void Set(std::size_t i, double value) {
      if (i < column_.size()) {
        column_[i] = value;
      } else {
        column_.push_back(value);
      }
    }
    // Sets elements i.. of the first `count` to 0.0.
    void ZeroFrom(std::size_t i);

   private:
    std::vector<double>& column_;
    std::size_t count_;
  };

  TTokenReader reader_;
  const std::int32_t most_;
  std::vector<double>& expr_column_;
  std::vector<double>& calc_column_;
  std::optional<std::int32_t> count_;
  std::size_t pairs_ = 0;
  std::size_t held_ = 0;
  std::optional<TColumnGrowth> expr_;
  std::optional<TColumnGrowth> calc_;
  std::vector<std::int64_t>* lines_ = nullptr;
};

// Both steps at once, for a caller with nothing to do between them; with
// `lines`, as KeepLines.
struct TPairsRead {
  std::optional<std::int32_t> count;  // as TPairsReader::Count
  std::size_t pairs = 0;              // as TPairsReader::Pairs
  std::size_t held = 0;               // as TPairsReader::Held
  std::optional<TReadError> error;
};
TPairsRead ReadPairs(TByteSource& source, std::int32_t most, std::vector<double>& expr, std::vector<double>& calc,
                     std::vector<std::int64_t>* lines = nullptr);

}  // namespace velmora
