// The fast reader against the literal one kept in the test support: value
// conversions bit for bit (tables of the boundary cases and many generated
// tokens), and whole data sets read from sources that hand their bytes over
// in chunks of every small size or fail part-way.

#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "ChunkSource.h"
#include "DataSetState.h"
#include "LoadData.h"
#include "Recorder.h"
#include "ReferenceReader.h"
#include "WindowRecord.h"
#include "input/ByteSource.h"
#include "input/NumberSyntax.h"
#include "numeric/Failure.h"

namespace velmora {
namespace {

// A conversion's outcome as text: the bits of the double, "invalid" or the
// failure's message.
std::string Outcome(std::optional<double> (*parse)(std::string_view), std::string_view token) {
  try {
    const std::optional<double> value = parse(token);
    return value ? std::to_string(std::bit_cast<std::uint64_t>(*value)) : "invalid";
  } catch (const EFailure& failure) {
    return failure.what();
  }
}

// The conversion of ParseValue, and of ScanCommonValue where it takes the
// token (followed by a separator), both against the literal rule.
void ExpectSameConversion(std::string_view token) {
  const std::string literal = Outcome(reference::ParseValue, token);
  EXPECT_EQ(Outcome(ParseValue, token), literal) << "token \"" << token << "\"";
  const std::string bytes = std::string(token) + " ";
  double value = 0;
  if (const char* const token_end = ScanCommonValue(bytes.data(), bytes.data() + bytes.size(), value)) {
    EXPECT_EQ(token_end, bytes.data() + token.size()) << "token \"" << token << "\"";
    EXPECT_EQ(std::to_string(std::bit_cast<std::uint64_t>(value)), literal) << "token \"" << token << "\"";
  }
}

// The common tokens are taken in place; what follows a token decides too.
TEST(FastScanValue, TakesCommonTokensEndedBySeparators) {
  struct TCase {
    std::string_view bytes;
    std::size_t length;  // 0: left to ReadValueText
  };
  const TCase cases[] = {{"2.4286 ", 6},
                         {"-0.5\n", 4},
                         {"+7\t", 2},
                         {"1e5\r", 3},
                         {"0.000123 ", 8},
                         {"-0 ", 2},
                         {"5. ", 2},
                         {".5 ", 2},
                         {"1234567890123456789 ", 19},
                         {"0.000000001234567890123456789 ", 29},
                         {"1e-27 ", 5},
                         {"1e27 ", 4},
                         {std::string_view("7\0", 2), 1},
                         // Left to the full rule or to the token reader.
                         {"12345678901234567890 ", 0},
                         {"1e28 ", 0},
                         {"1e-28 ", 0},
                         {"1e00001 ", 0},
                         {"1.5", 0},
                         {"1.5\x1a", 0},
                         {"1.5x ", 0},
                         {". ", 0},
                         {"- ", 0},
                         {"e5 ", 0},
                         {"1e ", 0},
                         {"1e+ ", 0},
                         {"", 0},
                         {"0000000000000000000000000000000000000000000000000000000000000001 ", 64},
                         {"00000000000000000000000000000000000000000000000000000000000000001 ", 0}};
  for (const TCase& c : cases) {
    double value = -1;
    const char* const token_end = ScanCommonValue(c.bytes.data(), c.bytes.data() + c.bytes.size(), value);
    EXPECT_EQ(token_end ? static_cast<std::size_t>(token_end - c.bytes.data()) : 0, c.length) << '"' << c.bytes << '"';
    if (c.length == 0) {
      EXPECT_EQ(value, -1) << '"' << c.bytes << '"';
    }
  }
}

TEST(FastParseValue, BoundaryTokensConvertAsTheLiteralRule) {
  const char* const tokens[] = {
      // Digit counts around the exact 19 and powers around 10^27.
      "1234567890123456789", "12345678901234567890", "9999999999999999999", "18446744073709551615",
      "18446744073709551616", "0000000000000000000000012345", "1.000000000000000000000", "0.1", "0.3", "2.675",
      "123456789.123456789", "1e27", "1e28", "1e-27", "1e-28", "9.999999999999999999e27", "4e-28", "1.5e26",
      "123456789012345678e10", "1234567890123456789e-46",
      // The double range's edges and beyond.
      "1.7976931348623157e308", "1.7976931348623158e308", "1.7976931348623159e308", "1.8e308", "-1.8e308",
      "2.2250738585072014e-308", "4.9406564584124654e-324", "2e-324", "1e-400", "1e5000", "1e99999", "1e-99999",
      "0e99999", "0.0e-7", "1e0000", "1e00001",
      // Signs, lone marks and invalid forms.
      "-0", "+0", "-0.0", ".", "5.", ".5", "-.5e-1", "E5", "e", "1e", "1e+", "1e-", "+", "-", "1.2.3", "1,5", "INF",
      "NAN", "0x10", "1e5x", "--1", "1e--1", "12345678901234567890123456789012345678901234567890123456789012345"};
  for (const char* token : tokens) ExpectSameConversion(token);
}

// Generated tokens of every shape the syntax allows, and some it does not.
TEST(FastParseValue, GeneratedTokensConvertAsTheLiteralRule) {
  std::mt19937_64 engine(20240607);
  const auto pick = [&](int n) { return static_cast<int>(engine() % static_cast<unsigned>(n)); };
  const auto digits = [&](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + pick(10));
    return text;
  };
  for (int round = 0; round < 200000; ++round) {
    std::string token;
    if (pick(3) == 0) token += pick(2) ? '-' : '+';
    token += digits(pick(22));
    if (pick(2)) token += '.' + digits(pick(22));
    if (pick(2)) {
      token += pick(2) ? 'e' : 'E';
      if (pick(2)) token += pick(2) ? '-' : '+';
      token += digits(pick(3) == 0 ? pick(7) : 1 + pick(3));
    }
    if (pick(50) == 0)
      token.insert(static_cast<std::size_t>(pick(static_cast<int>(token.size()) + 1)), 1, "x.,e+"[pick(5)]);
    ExpectSameConversion(token.substr(0, 64));
    if (HasFailure()) return;
  }
}

using support::TChunkSource;

struct TReadOutcome {
  std::vector<std::string> log;
  std::int32_t n;
  std::vector<double> expr, calc;
};

// Reads from a data set holding an earlier file's values.
TReadOutcome ReadWith(void (*read)(TByteSource&), const std::string& bytes, std::size_t chunk, int error,
                      std::int32_t capacity) {
  support::ResetDataSet();
  SetCapacity(capacity);
  for (std::size_t i = 0; i < ExprCalcData.Expr.size(); ++i) {
    ExprCalcData.Expr[i] = 100.0 + static_cast<double>(i);
    ExprCalcData.Calc[i] = -100.0 - static_cast<double>(i);
  }
  support::TRecorder window;
  TChunkSource source(bytes, chunk, error);
  window.Run([&] { read(source); });
  return {window.log, ExprCalcData.N, ExprCalcData.Expr, ExprCalcData.Calc};
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i])) return false;
  }
  return true;
}

class FastReadDataSet : public ::testing::TestWithParam<const char*> {
 protected:
  void TearDown() override { support::ResetDataSet(); }
};

// Every chunk size up to 17 bytes and the whole buffer, a clean end and a
// failed read, within the window's capacity and with room to grow.
TEST_P(FastReadDataSet, LeavesWhatTheLiteralReaderLeaves) {
  const std::string bytes = GetParam();
  for (const std::int32_t capacity : {MaxPoints, 3000}) {
    for (const int error : {0, EIO}) {
      for (std::size_t chunk = 1; chunk <= 18; ++chunk) {
        const std::size_t size = chunk == 18 ? 65536 : chunk;
        const TReadOutcome literal = ReadWith(reference::ReadDataSet, bytes, size, error, capacity);
        const TReadOutcome fast = ReadWith(ReadDataSet, bytes, size, error, capacity);
        SCOPED_TRACE("chunk " + std::to_string(size) + ", error " + std::to_string(error) + ", capacity " +
                     std::to_string(capacity));
        ASSERT_EQ(fast.log, literal.log);
        ASSERT_EQ(fast.n, literal.n);
        ASSERT_TRUE(SameBits(fast.expr, literal.expr));
        ASSERT_TRUE(SameBits(fast.calc, literal.calc));
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, FastReadDataSet,
    ::testing::Values("3\n1 2\n3 4\n5 6\n", "3\r\n1.5\t2.25\r\n\r\n3 4 a comment\r\n5\n6", "4\n1 2\n",
                      "1500\n1 2\n3 4\n", "2500\n", "1200\n1 2\nbad 3\n4 5\n", "1100\n1 x\n", "3\n1 2\x1a 3 4\n5 6\n",
                      "2\n1\x1a", "\x1a", "", "  \n\n", "3\n1 2\r3 4\r5 6\r", "2\n1e400 2\n3 4\n", "1005\n1e400 2\n",
                      "2\n1 2\n3 1e-400\n",
                      "2\n1234567890123456789012345678901234567890123456789012345678901234567890 1\n2 3\n",
                      "70000000000000000000000000000000000000000000\n1 2\n", "-5\n1 2\n", "0x10\n1 2\n",
                      "2 extra\n.5 5.\n-0 +0E-99999\n", "1001\n1 2\n", "2\n1 2 3\n4 5 6\n", "3\n1\n2\n3 4\n5 6\n",
                      "2\n1 2 \x1a\n3 4\n", "2\n1 2\n3 4 \x1a",
                      "2\n0000000000000000000000000000000000000000000000000000000000000001 2\n3 4\n",
                      "2\n00000000000000000000000000000000000000000000000000000000000000001 2\n3 4\n",
                      "3\n1 2\n-3.25e-2 4E+3\n+.5 7.\n"));

// A count far above the records: the missing records read as zeros.
TEST(FastReadDataSetGrowth, MissingRecordsAreZeroAndTheRestKeepsItsValues) {
  const TReadOutcome fast = ReadWith(ReadDataSet, "2000\n1 2\n3 4\n", 65536, 0, 3000);
  ASSERT_EQ(fast.expr.size(), 2000u);
  EXPECT_EQ(fast.expr[1], 3.0);
  EXPECT_EQ(fast.calc[1], 4.0);
  EXPECT_EQ(fast.expr[2], 0.0);
  EXPECT_EQ(fast.calc[999], 0.0);
  EXPECT_EQ(fast.expr[1999], 0.0);
  support::ResetDataSet();
}

}  // namespace
}  // namespace velmora
