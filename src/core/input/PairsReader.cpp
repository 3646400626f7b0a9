// The pairs format's reader: records in their common form are parsed in
// place inside the token reader's buffer, the others token by token; both
// store the same values and stop at the same problems.

#include "input/PairsReader.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>

#include "input/NumberSyntax.h"
#include "input/PairCountLimit.h"
#include "numeric/Failure.h"

namespace velmora {

namespace {

// A record wholly inside the reader's buffer in its common form: two values
// ScanCommonValue takes, then the rest of the line through its line feed.
// Returns the record's end and sets both values, or returns nullptr
// (setting nothing) for any other record, which then takes the
// token-by-token path. The values are what that path would store, and it
// would take the same bytes: its separators, its two tokens and its line
// skip. Adds the line feeds it passes to `line_feeds`; `value_line_feeds`
// gets the count reached at the first value.
inline const char* ReadRecordInPlace(const char* p, const char* end, double& expr, double& calc,
                                     std::int64_t& line_feeds, std::int64_t& value_line_feeds) {
  const auto skip_separators = [&] {
    while (p != end && static_cast<unsigned char>(*p) <= 32 && *p != 26) {
      line_feeds += *p == '\n';
      ++p;
    }
  };
  skip_separators();
  value_line_feeds = line_feeds;
  if (!(p = ScanCommonValue(p, end, expr))) return nullptr;
  skip_separators();
  if (!(p = ScanCommonValue(p, end, calc))) return nullptr;
  while (p != end && *p != '\n' && *p != 26) ++p;
  if (p == end || *p != '\n') return nullptr;
  ++line_feeds;
  return p + 1;
}

// A column of millions of pairs touches thousands of fresh pages as it is
// filled, each first touch a page fault. Large pages over its room (the
// system uses them for the whole 2 MiB blocks of it) turn most of them into
// a few. Only a hint: the contents are the same either way.
void AdviseLargePages(const void* data, std::size_t bytes) {
  constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
  constexpr std::uintptr_t kPage = 4096;
  if (bytes < 2 * kLargePage) return;
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = start & ~(kPage - 1);
  const std::uintptr_t last = (start + bytes + kPage - 1) & ~(kPage - 1);
  ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace

TPairsReader::TColumnGrowth::TColumnGrowth(std::vector<double>& column, std::size_t count)
    : column_(column), count_(count) {
  column_.reserve(count_);
  AdviseLargePages(column_.data(), count_ * sizeof(double));
}

void TPairsReader::TColumnGrowth::ZeroFrom(std::size_t i) {
  const std::size_t inside = std::min(column_.size(), count_);
  if (i < inside)
    std::fill(column_.begin() + static_cast<std::ptrdiff_t>(i), column_.begin() + static_cast<std::ptrdiff_t>(inside),
              0.0);
}

TPairsReader::TPairsReader(TByteSource& source, std::int32_t most, std::vector<double>& expr, std::vector<double>& calc)
    : reader_(source), most_(most), expr_column_(expr), calc_column_(calc) {}

// The columns' growth ends here: what is left of the count becomes 0.0.
TPairsReader::~TPairsReader() = default;

std::optional<TReadError> TPairsReader::ReadCount() {
  const std::string_view token = reader_.NextToken(kLongestCount);
  const std::int64_t line = reader_.Line();
  const std::optional<std::int32_t> count = token.empty() ? 0 : ParseCount(token);
  reader_.SkipLine();
  // A failed read comes first, then an invalid count.
  if (reader_.ErrorCode() != 0) return SystemReadError(reader_.ErrorCode(), reader_.Line());
  if (!count) return TReadError{kInvalidNumericInput, 0, line, 1, {}};
  if (*count > most_) return TReadError{TooManyPairsMessage(*count, most_), 0, line, 1, {}};
  count_ = *count;
  const auto room = static_cast<std::size_t>(std::max<std::int32_t>(0, *count_));
  try {
    expr_.emplace(expr_column_, room);
    calc_.emplace(calc_column_, room);
  } catch (const std::bad_alloc&) {
    return TReadError{kOutOfMemory, 0, 0, 0, {}};
  }
  return std::nullopt;
}

std::optional<TReadError> TPairsReader::ReadRecords() {
  TColumnGrowth& expr = *expr_;
  TColumnGrowth& calc = *calc_;
  const auto count = static_cast<std::size_t>(std::max<std::int32_t>(0, *count_));
  std::size_t i = pairs_;
  if (lines_) lines_->reserve(count);
  while (i < count) {
    if (reader_.Ended() && reader_.ErrorCode() == 0) {
      // Every record left reads as (0.0, 0.0) without a problem.
      expr.ZeroFrom(i);
      calc.ZeroFrom(i);
      if (lines_) lines_->resize(count, 0);
      pairs_ = count;
      return std::nullopt;
    }
    // The records wholly inside the buffer, in place.
    const std::string_view buffered = reader_.Buffered();
    const char* p = buffered.data();
    const char* const end = p + buffered.size();
    double expr_value, calc_value;
    std::int64_t line_feeds = 0, taken_line_feeds = 0, value_line_feeds = 0;
    const std::int64_t buffer_line = reader_.Line();
    while (i < count) {
      const char* const next = ReadRecordInPlace(p, end, expr_value, calc_value, line_feeds, value_line_feeds);
      if (!next) break;
      expr.Set(i, expr_value);
      calc.Set(i, calc_value);
      if (lines_) lines_->push_back(buffer_line + value_line_feeds);
      p = next;
      taken_line_feeds = line_feeds;
      ++i;
    }
    reader_.TakeBuffered(static_cast<std::size_t>(p - buffered.data()), taken_line_feeds);
    pairs_ = i;
    held_ = i;
    if (i == count) break;
    // Record i the token way. A value beyond the double range stops the
    // record at once; one that is not a number only after the line is
    // skipped, and after a failed read.
    std::int64_t invalid_line = 0;
    std::int64_t invalid_column = 0;
    std::int64_t value_line = 0;  // none for a record the input does not hold
    for (std::int64_t column = 1; column <= 2; ++column) {
      double& target = column == 1 ? expr[i] : calc[i];
      const std::string_view token = reader_.NextToken(kLongestValue);
      if (token.empty()) {
        target = 0.0;
        continue;
      }
      if (column == 1) value_line = reader_.Line();
      // A token is empty only at the end: a record with one came from the input.
      held_ = i + 1;
      const TValueRead read = ReadValueText(token);
      if (read.kind == TValueKind::Number) {
        target = read.value;
      } else if (read.kind == TValueKind::Overflow) {
        return TReadError{kOverflow, 0, reader_.Line(), column, {}};
      } else if (invalid_column == 0) {
        invalid_line = reader_.Line();
        invalid_column = column;
      }
    }
    reader_.SkipLine();
    if (reader_.ErrorCode() != 0) return SystemReadError(reader_.ErrorCode(), reader_.Line());
    if (invalid_column != 0) return TReadError{kInvalidNumericInput, 0, invalid_line, invalid_column, {}};
    if (lines_) lines_->push_back(value_line);
    pairs_ = ++i;
  }
  return std::nullopt;
}

TPairsRead ReadPairs(TByteSource& source, std::int32_t most, std::vector<double>& expr, std::vector<double>& calc,
                     std::vector<std::int64_t>* lines) {
  TPairsRead read;
  {
    TPairsReader reader(source, most, expr, calc);
    if (lines) reader.KeepLines(*lines);
    read.error = reader.ReadCount();
    if (!read.error) read.error = reader.ReadRecords();
    read.count = reader.Count();
    read.pairs = reader.Pairs();
    read.held = reader.Held();
  }
  return read;
}

}  // namespace velmora
