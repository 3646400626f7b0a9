// The reader alone, literal against fast on the same bytes: each value
// token's conversion (bits, invalid or failure), and the whole data set read
// from a source that hands the bytes over at once or in small chunks, ending
// cleanly or with a read error; and the reader's value on fresh columns
// against what the window's stage showed and stored. Fast enough to try
// many inputs.

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ChunkSource.h"
#include "LoadData.h"
#include "ReferenceReader.h"
#include "RunPolicy.h"
#include "WindowRecord.h"
#include "input/ByteSource.h"
#include "input/NumberSyntax.h"
#include "input/PairsReader.h"
#include "numeric/Failure.h"
#include "text/ResultTexts.h"

namespace {

using namespace velmora;

using support::TChunkSource;

// Keeps the count text and the failure.
class TTextsOnly : public TWindowOps {
 public:
  std::vector<std::string> log;
  std::string FileNameText() override { return {}; }
  void SetCountText(const std::string& text) override { log.push_back("count " + text); }
  void SetResultText(TResultField, const std::string&) override {}
  void SetCaption(const std::string&) override {}
  TCanvas& Canvas() override { std::abort(); }
  void ShowInfo(const std::string&) override {}
  void ShowError(const std::string& text) override { log.push_back("error " + text); }
  [[noreturn]] void EndProgram() override { std::abort(); }
};

struct TRead {
  std::vector<std::string> log;
  std::int32_t n = 0;
  std::vector<double> expr, calc;
};

// Reads into the data set from an earlier file's values; `read` keeps its
// storage from one input to the next.
void ReadWith(void (*read_data_set)(TByteSource&), std::string_view bytes, std::size_t chunk, int error,
              std::int32_t capacity, TRead& read) {
  // Copied rather than filled here: this file's own loops are instrumented
  // for coverage, and one over the columns would cost more than the read.
  static const std::vector<double> earlier = [] {
    std::vector<double> values(MaxPoints);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = 7.0 + static_cast<double>(i);
    return values;
  }();
  SetCapacity(MaxPoints);
  ExprCalcData.N = 0;
  ExprCalcData.Expr = earlier;
  ExprCalcData.Calc = earlier;
  SetCapacity(capacity);
  static TTextsOnly window;
  window.log.clear();
  SetWindow(window);
  TChunkSource source(bytes, chunk, error);
  RunHandler(window, [&] { read_data_set(source); });
  read.log = window.log;
  read.n = ExprCalcData.N;
  read.expr = ExprCalcData.Expr;
  read.calc = ExprCalcData.Calc;
}

// Bit for bit, without a loop of this file's own.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// A conversion's outcome: the bits, invalid, or the failure's message. No
// allocation on the common paths: a token is converted twice per token of
// every input.
struct TOutcome {
  enum { Value, Invalid, Failure } kind = Invalid;
  std::uint64_t bits = 0;
  std::string failure;
  bool operator==(const TOutcome&) const = default;
};

void Convert(std::optional<double> (*parse)(std::string_view), std::string_view token, TOutcome& outcome) {
  try {
    const std::optional<double> value = parse(token);
    outcome.kind = value ? TOutcome::Value : TOutcome::Invalid;
    outcome.bits = value ? std::bit_cast<std::uint64_t>(*value) : 0;
    outcome.failure.clear();
  } catch (const EFailure& failure) {
    outcome.kind = TOutcome::Failure;
    outcome.bits = 0;
    outcome.failure = failure.what();
  }
}

void Fail(const char* what, std::string_view bytes) {
  std::fprintf(stderr, "the fast reader differs from the literal one: %s on \"%.*s\"\n", what,
               static_cast<int>(std::min<std::size_t>(bytes.size(), 200)), bytes.data());
  std::abort();
}

// The value of the reader on fresh columns tells what the window's stage
// showed: the count text once the count was read, the error text of its
// problem, and, without one, the first pairs of its record.
void CheckValue(std::string_view bytes, std::size_t chunk, int error, std::int32_t capacity, const TRead& window) {
  TChunkSource source(bytes, chunk, error);
  static std::vector<double> expr, calc;
  expr.clear();
  calc.clear();
  const TPairsRead read = ReadPairs(source, capacity, expr, calc);
  std::vector<std::string> log;
  if (read.count && !(read.error && read.error->message == kOutOfMemory)) {
    log.push_back("count " + CountText(*read.count));
  }
  if (read.error) log.push_back("error " + ErrorBoxText(read.error->message));
  if (log != window.log) Fail("the value's texts", bytes);
  if (read.error) {
    const auto line_feeds = static_cast<std::int64_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    if (read.error->line < 1 || read.error->line > line_feeds + 1) Fail("the problem's line", bytes);
    return;
  }
  const auto n = static_cast<std::size_t>(std::max<std::int32_t>(0, *read.count));
  if (read.pairs != n || expr.size() != n || calc.size() != n) Fail("the value's pairs", bytes);
  const std::vector<double> first_expr(window.expr.begin(), window.expr.begin() + static_cast<std::ptrdiff_t>(n));
  const std::vector<double> first_calc(window.calc.begin(), window.calc.begin() + static_cast<std::ptrdiff_t>(n));
  if (!SameBits(expr, first_expr) || !SameBits(calc, first_calc)) Fail("the value's columns", bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Every run of up to 64 bytes between blanks as a value token.
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find(' ', start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view token = bytes.substr(start, std::min<std::size_t>(end - start, 64));
    static TOutcome fast, literal;
    Convert(ParseValue, token, fast);
    Convert(reference::ParseValue, token, literal);
    if (!(fast == literal)) Fail("a value", token);
    start = end + 1;
  }
  const std::size_t chunk = size % 3 == 0 ? 65536 : 1 + size % 13;
  const int error = size % 5 == 0 ? EIO : 0;
  const std::int32_t capacity = size % 2 == 1 ? 3000 : MaxPoints;
  static TRead literal, fast;
  ReadWith(reference::ReadDataSet, bytes, chunk, error, capacity, literal);
  ReadWith(ReadDataSet, bytes, chunk, error, capacity, fast);
  if (literal.log != fast.log || literal.n != fast.n) Fail("the texts", bytes);
  if (!SameBits(literal.expr, fast.expr) || !SameBits(literal.calc, fast.calc)) Fail("the columns", bytes);
  CheckValue(bytes, chunk, error, capacity, fast);
  return 0;
}
