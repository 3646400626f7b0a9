#include "data/LoadData.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "data/ExprCalcData.h"
#include "data/InputFile.h"
#include "data/NumberSyntax.h"
#include "data/TableReader.h"
#include "data/TokenReader.h"
#include "numeric/Failure.h"
#include "results/RunResults.h"
#include "text/ResultTexts.h"
#include "window/WindowOps.h"

namespace velmora {

namespace {

TInputFormat input_format = TInputFormat::Pairs;
TTableOptions table_options;

// What a report point raises: the first failed read, else an invalid number.
class TReportPoint {
 public:
  explicit TReportPoint(const TTokenReader& reader) : reader_(reader) {}
  void MarkInvalid() { invalid_ = true; }
  void Report() const {
    if (reader_.ErrorCode() != 0) Fail(SystemErrorMessage(reader_.ErrorCode()));
    if (invalid_) Fail(kInvalidNumericInput);
  }

 private:
  const TTokenReader& reader_;
  bool invalid_ = false;
};

std::optional<std::int32_t> ReadCount(TTokenReader& reader) {
  const std::string_view token = reader.NextToken(kLongestCount);
  if (token.empty()) return 0;
  return ParseCount(token);
}

// Stores the next value into `target`; a missing value at the end is 0.
void ReadValue(TTokenReader& reader, TReportPoint& report, double& target) {
  const std::string_view token = reader.NextToken(kLongestValue);
  if (token.empty()) {
    target = 0.0;
    return;
  }
  const std::optional<double> value = ParseValue(token);
  if (value) {
    target = *value;
  } else {
    report.MarkInvalid();
  }
}

// A record wholly inside the reader's buffer in its common form: two values
// ScanCommonValue takes, then the rest of the line through its line feed.
// Returns the record's end and sets both values, or returns nullptr
// (setting nothing) for any other record, which then takes the
// token-by-token path. The values are what that path would store, and it
// would take the same bytes: its separators, its two tokens and its line
// skip.
inline const char* ReadRecordInPlace(const char* p, const char* end, double& expr, double& calc) {
  const auto skip_separators = [&] {
    while (p != end && static_cast<unsigned char>(*p) <= 32 && *p != 26) ++p;
  };
  skip_separators();
  if (!(p = ScanCommonValue(p, end, expr))) return nullptr;
  skip_separators();
  if (!(p = ScanCommonValue(p, end, calc))) return nullptr;
  while (p != end && *p != '\n' && *p != 26) ++p;
  if (p == end || *p != '\n') return nullptr;
  return p + 1;
}

TDataFileOpener& Opener() {
  static TDataFileOpener opener = OpenDataFile;
  return opener;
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

// The columns grow to the announced count only as records are read: the
// room is reserved, each element past the old end is appended when its
// record comes, and whatever is left (records missing at the end, or the
// rest after a failure) becomes 0.0 when reading stops, as if the columns
// had been zero-filled first.
class TColumnGrowth {
 public:
  TColumnGrowth(std::vector<double>& column, std::size_t count) : column_(column), count_(count) {
    column_.reserve(count_);
    AdviseLargePages(column_.data(), count_ * sizeof(double));
  }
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
  void ZeroFrom(std::size_t i) {
    const std::size_t inside = std::min(column_.size(), count_);
    if (i < inside)
      std::fill(column_.begin() + static_cast<std::ptrdiff_t>(i), column_.begin() + static_cast<std::ptrdiff_t>(inside),
                0.0);
  }

 private:
  std::vector<double>& column_;
  std::size_t count_;
};

}  // namespace

std::unique_ptr<TFdSource> OpenDataFile(const std::string& file_name) {
  return OpenInputFile(file_name, TInputRule::Window).source;
}

std::string NotFoundNotice(const std::string& file_name) {
  return "File " + file_name + " is not found\r" +
         "The calculation is impossible. Check up your file. Program will be halted";
}

void ReadDataSet(TByteSource& source) {
  TExprCalcData& data = ExprCalcData;
  TTokenReader reader(source);
  {
    TReportPoint report(reader);
    const std::optional<std::int32_t> count = ReadCount(reader);
    if (!count) report.MarkInvalid();
    reader.SkipLine();
    report.Report();
    if (*count > Capacity()) Fail(TooManyPairsMessage(*count, Capacity()));
    data.N = *count;
  }
  const std::size_t count = static_cast<std::size_t>(std::max<std::int32_t>(0, data.N));
  TColumnGrowth expr(data.Expr, count);
  TColumnGrowth calc(data.Calc, count);
  RunResults.n = data.N;
  Window().SetCountText(CountText(data.N));
  std::size_t i = 0;
  while (i < count) {
    if (reader.Ended() && reader.ErrorCode() == 0) {
      // Every record left reads as (0.0, 0.0) without a failure.
      expr.ZeroFrom(i);
      calc.ZeroFrom(i);
      return;
    }
    // The records wholly inside the buffer, in place.
    const std::string_view buffered = reader.Buffered();
    const char* p = buffered.data();
    const char* const end = p + buffered.size();
    double expr_value, calc_value;
    while (i < count) {
      const char* const next = ReadRecordInPlace(p, end, expr_value, calc_value);
      if (!next) break;
      expr.Set(i, expr_value);
      calc.Set(i, calc_value);
      p = next;
      ++i;
    }
    reader.TakeBuffered(static_cast<std::size_t>(p - buffered.data()));
    if (i == count) break;
    // Record i the token way.
    TReportPoint report(reader);
    ReadValue(reader, report, expr[i]);
    ReadValue(reader, report, calc[i]);
    reader.SkipLine();
    report.Report();
    ++i;
  }
}

void SetDataFileOpener(TDataFileOpener opener) { Opener() = opener ? std::move(opener) : OpenDataFile; }

void SetInputFormat(TInputFormat format, const TTableOptions& options) {
  input_format = format;
  table_options = options;
}

void LoadData() {
  TExprCalcData& data = ExprCalcData;
  data.FileName = Window().FileNameText();
  std::unique_ptr<TFdSource> file = Opener()(data.FileName);
  if (!file) {
    Window().ShowInfo(NotFoundNotice(data.FileName));
    Window().EndProgram();
  }
  if (input_format == TInputFormat::Pairs) {
    ReadDataSet(*file);
  } else {
    ReadTableDataSet(*file, input_format, table_options);
  }
  if (const int error_code = file->Close(); error_code != 0) Fail(SystemErrorMessage(error_code));
  RunResults.loaded = true;
}

}  // namespace velmora
