// The pairs reader as a value: the count, the records stored, and where a
// problem lies (line and field), read into fresh columns.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "ChunkSource.h"
#include "input/PairsReader.h"

namespace velmora {
namespace {

struct TCase {
  const char* name;
  std::string bytes;
  int read_error;  // errno of the read after the bytes, or 0
  std::optional<std::int32_t> count;
  std::size_t pairs;
  std::optional<TReadError> error;
};

TReadError At(const char* message, std::int64_t line, std::int64_t column) { return {message, 0, line, column, {}}; }

TEST(ReadPairs, CountPairsAndWhereTheProblemIs) {
  const TCase cases[] = {
      {"Complete", "2\n1 2\n3 4\n", 0, 2, 2, std::nullopt},
      {"MissingRecordsCountAsStored", "3\n1 2\n", 0, 3, 3, std::nullopt},
      {"NegativeCount", "-4\n1 2\n", 0, -4, 0, std::nullopt},
      {"CountNotANumber", "\n\n two\n", 0, std::nullopt, 0, At("Invalid numeric input", 3, 1)},
      {"TooMany", "6\n", 0, std::nullopt, 0, At("The file holds 6 pairs; at most 5 can be read", 1, 1)},
      // Record 2 is on line 4 after a blank line; its calc is not a number.
      {"InvalidCalc", "3\n1 2\n\n3 x\n5 6\n", 0, 3, 1, At("Invalid numeric input", 4, 2)},
      // The first bad field of the record is named, after the line's end.
      {"InvalidBoth", "1\ny x\n", 0, 1, 0, At("Invalid numeric input", 2, 1)},
      // A record split over lines: its calc on line 3.
      {"SplitRecordOverflow", "2\n1 2\n3\n1e400\n", 0, 2, 1, At("Floating point overflow", 4, 2)},
      // Overflow stops the record before a later invalid field.
      {"OverflowBeforeInvalid", "1\n-1e999 x\n", 0, 1, 0, At("Floating point overflow", 2, 1)},
      // A failed read is reported before an invalid value, at the line where
      // reading stopped.
      {"ReadErrorInARecord", "2\n1 2\nx", EIO, 2, 1, TReadError{"I/O error 5", EIO, 3, 0, {}}},
      {"ReadErrorAtTheCount", "", EIO, std::nullopt, 0, TReadError{"I/O error 5", EIO, 1, 0, {}}},
  };
  for (const TCase& c : cases) {
    for (std::size_t chunk : {std::size_t{65536}, std::size_t{1}, std::size_t{3}}) {
      support::TChunkSource source(c.bytes, chunk, c.read_error);
      std::vector<double> expr, calc;
      const TPairsRead read = ReadPairs(source, 5, expr, calc);
      EXPECT_EQ(read.count, c.count) << c.name << " chunk " << chunk;
      EXPECT_EQ(read.pairs, c.pairs) << c.name << " chunk " << chunk;
      EXPECT_EQ(read.error, c.error) << c.name << " chunk " << chunk;
    }
  }
}

// The records the input holds, those past its end reading as (0, 0) left
// out: blank lines at the end add none, half a record counts.
TEST(ReadPairs, HeldCountsTheRecordsOfTheInput) {
  const std::pair<std::string, std::size_t> cases[] = {
      {"2\n1 2\n3 4\n", 2}, {"3\n1 2\n", 1},    {"5\n1 2\n3 4\n5 6\n\n \n\t\n", 3},
      {"5\n1 2\n3", 2},     {"5\n1 2\n3\n", 2}, {"4\n1.5 -2\n0.25\t8 comment\n", 2},
      {"2\n", 0},           {"-4\n1 2\n", 0},
  };
  for (const auto& [bytes, held] : cases) {
    for (std::size_t chunk : {std::size_t{65536}, std::size_t{1}, std::size_t{3}}) {
      support::TChunkSource source(bytes, chunk, 0);
      std::vector<double> expr, calc;
      const TPairsRead read = ReadPairs(source, 5, expr, calc);
      EXPECT_FALSE(read.error) << bytes;
      EXPECT_EQ(read.held, held) << bytes << " chunk " << chunk;
    }
  }
}

// Kept lines: for each record the line on which its first value starts,
// after blank lines, across a record split over lines, after CR LF; 0 for
// the records the input does not hold.
TEST(ReadPairs, KeepsTheLineOfEachRecordsFirstValue) {
  const std::pair<std::string, std::vector<std::int64_t>> cases[] = {
      {"2\n1 2\n3 4\n", {2, 3}},
      {"3\n1 2\n\n  5\n   9\n4 4\n", {2, 4, 6}},
      {"2\n1\n2\n3 4\n", {2, 4}},
      {"2\r\n\r\n1 2\r\n3 4", {3, 4}},
      {"4\n1 2 note\n3", {2, 3, 0, 0}},
      {"3\n\t7 8\n", {2, 0, 0}},
      {"-1\n1 2\n", {}},
  };
  for (const auto& [bytes, lines] : cases) {
    for (std::size_t chunk : {std::size_t{65536}, std::size_t{1}, std::size_t{3}}) {
      support::TChunkSource source(bytes, chunk, 0);
      std::vector<double> expr, calc;
      std::vector<std::int64_t> kept;
      const TPairsRead read = ReadPairs(source, 5, expr, calc, &kept);
      EXPECT_FALSE(read.error) << bytes;
      EXPECT_EQ(kept, lines) << bytes << " chunk " << chunk;
    }
  }
}

TEST(ReadPairs, FreshColumnsHoldExactlyTheCount) {
  support::TChunkSource source("4\n1.5 -2\n0.25\t8 comment\n", 65536, 0);
  std::vector<double> expr, calc;
  const TPairsRead read = ReadPairs(source, 1000, expr, calc);
  EXPECT_FALSE(read.error);
  EXPECT_EQ(expr, (std::vector<double>{1.5, 0.25, 0, 0}));
  EXPECT_EQ(calc, (std::vector<double>{-2, 8, 0, 0}));
}

// Columns longer than the count keep their later elements; a problem in a
// record leaves the earlier records stored and the element of an invalid
// value as it was.
TEST(ReadPairs, ColumnsBeyondTheRecordKeepTheirValues) {
  support::TChunkSource source("3\n1 2\nx 4\n5 6\n", 65536, 0);
  std::vector<double> expr{9, 9, 9, 9}, calc{9, 9, 9, 9};
  const TPairsRead read = ReadPairs(source, 1000, expr, calc);
  ASSERT_TRUE(read.error);
  EXPECT_EQ(read.error->line, 3);
  EXPECT_EQ(expr, (std::vector<double>{1, 9, 9, 9}));
  EXPECT_EQ(calc, (std::vector<double>{2, 4, 9, 9}));
}

}  // namespace
}  // namespace velmora
