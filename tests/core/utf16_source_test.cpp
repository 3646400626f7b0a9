// The UTF-16 decoding source: a marked input read as UTF-8 without its mark
// in any chunking, an unmarked one unchanged, a broken unit after every byte
// before it with its line, and a failed read passed on.

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>

#include "ChunkSource.h"
#include "input/Utf16Source.h"

namespace velmora {
namespace {

struct TDecoded {
  std::string bytes;
  std::ptrdiff_t end = 0;  // the last Read: 0 or -errno
};

// Reads `source` to its end through a buffer of `size` bytes.
TDecoded ReadAll(TUtf16Source& source, std::size_t size) {
  TDecoded decoded;
  std::string buffer(size, '\0');
  for (;;) {
    const std::ptrdiff_t count = source.Read(buffer.data(), size);
    if (count <= 0) {
      decoded.end = count;
      return decoded;
    }
    decoded.bytes.append(buffer.data(), static_cast<std::size_t>(count));
  }
}

struct TCase {
  const char* name;
  std::string input;
  TLineEnds line_ends;
  std::string output;  // every byte before a problem
  std::optional<TReadError> problem;
};

const std::string kUnpaired = ": the UTF-16 text has an unpaired surrogate ";
const std::string kOdd = ": the UTF-16 text ends in the middle of a character (its count of bytes is odd).";

TEST(Utf16Source, DecodesInEveryChunking) {
  using std::string_literals::operator""s;
  const TCase cases[] = {
      // A spreadsheet's "Unicode text": little-endian, tabs, CR LF; é is C3 A9.
      {"LittleEndianTabsCrLf", "\xFF\xFEx\0\t\0\xE9\0\r\0\n\0001\0"s, TLineEnds::Table, "x\t\xC3\xA9\r\n1", {}},
      // Big-endian: € (U+20AC) and U+1F600 from the pair D83D DE00.
      {"BigEndianAstral",
       "\xFE\xFF\x20\xAC\xD8\x3D\xDE\x00\x00\n"s,
       TLineEnds::Table,
       "\xE2\x82\xAC\xF0\x9F\x98\x80\n",
       {}},
      {"MarkOnly", "\xFF\xFE", TLineEnds::Table, "", {}},
      {"NulKept", "\xFF\xFE\0\0a\0"s, TLineEnds::Table, "\0a"s, {}},
      // Without a UTF-16 mark the bytes pass unchanged, a UTF-8 mark too.
      {"Unmarked", "1 2\n", TLineEnds::Table, "1 2\n", {}},
      {"Utf8Mark", "\xEF\xBB\xBFx,y\n", TLineEnds::Table, "\xEF\xBB\xBFx,y\n", {}},
      {"OneByte", "\xFF", TLineEnds::Table, "\xFF", {}},
      {"MarkHalvesSwappedOut", "\xFF\x00\xFE"s, TLineEnds::Table, "\xFF\x00\xFE"s, {}},
      {"Empty", "", TLineEnds::Table, "", {}},
      // Problems: what came before, then the problem at its line.
      {"HighAtTheEnd",
       "\xFF\xFE"
       "1\0\n\0\x3D\xD8"s,
       TLineEnds::Table, "1\n", TReadError{"line 2" + kUnpaired + "(0xD83D).", 0, 2, 0, {}}},
      {"HighBeforeAnOther",
       "\xFF\xFE\x3D\xD8"
       "a\0"s,
       TLineEnds::Table, "", TReadError{"line 1" + kUnpaired + "(0xD83D).", 0, 1, 0, {}}},
      {"LowAlone",
       "\xFE\xFF\0\r\0\n\0"
       "1\xDC\0"s,
       TLineEnds::Table, "\r\n1", TReadError{"line 2" + kUnpaired + "(0xDC00).", 0, 2, 0, {}}},
      // Two lone CRs are two line ends in a table, none in the pairs format.
      {"LoneCrsInATable", "\xFF\xFE\r\0\r\0\0\xDC"s, TLineEnds::Table, "\r\r",
       TReadError{"line 3" + kUnpaired + "(0xDC00).", 0, 3, 0, {}}},
      {"LoneCrsInPairs", "\xFF\xFE\r\0\r\0\0\xDC"s, TLineEnds::LineFeeds, "\r\r",
       TReadError{"line 1" + kUnpaired + "(0xDC00).", 0, 1, 0, {}}},
      {"OddCount",
       "\xFF\xFE"
       "a\0\n\0\n\0b"s,
       TLineEnds::LineFeeds, "a\n\n", TReadError{"line 3" + kOdd, 0, 3, 0, {}}},
  };
  for (const TCase& c : cases) {
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{65536}}) {
      for (const std::size_t size : {std::size_t{1}, std::size_t{65536}}) {
        support::TChunkSource inner(c.input, chunk, 0);
        TUtf16Source source(inner, c.line_ends);
        const TDecoded decoded = ReadAll(source, size);
        const std::string where =
            std::string(c.name) + ", chunk " + std::to_string(chunk) + ", buffer " + std::to_string(size);
        EXPECT_EQ(decoded.bytes, c.output) << where;
        EXPECT_EQ(decoded.end, c.problem ? -EILSEQ : 0) << where;
        EXPECT_EQ(source.Problem(), c.problem) << where;
        EXPECT_EQ(source.Decoding(), c.input.rfind("\xFF\xFE", 0) == 0 || c.input.rfind("\xFE\xFF", 0) == 0) << where;
      }
    }
  }
}

// A failed read of the input is passed on after the bytes before it, marked
// or not, and is no problem of the text.
TEST(Utf16Source, PassesAFailedReadOn) {
  using std::string_literals::operator""s;
  for (const std::string& input : {"\xFF\xFEz\0"s, "z"s, ""s}) {
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{4}}) {
      support::TChunkSource inner(input, chunk, EIO);
      TUtf16Source source(inner, TLineEnds::Table);
      const TDecoded decoded = ReadAll(source, 16);
      EXPECT_EQ(decoded.bytes, input.empty() ? "" : "z");
      EXPECT_EQ(decoded.end, -EIO);
      EXPECT_FALSE(source.Problem());
    }
  }
}

}  // namespace
}  // namespace velmora
