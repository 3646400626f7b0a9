// The UTF-16 decoding source on arbitrary bytes: the same bytes and problem
// in any chunking; a marked input decoded whole encodes back to itself, and a
// problem's line is the one its bytes before it reach; unmarked bytes pass.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "ChunkSource.h"
#include "input/Utf16Source.h"

namespace {

using namespace velmora;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "the UTF-16 source broke a rule: %s\n", what);
  std::abort();
}

struct TDecoded {
  std::string bytes;
  std::ptrdiff_t end = 0;
  std::optional<TReadError> problem;
  bool decoding = false;
};

TDecoded Decode(std::string_view input, std::size_t chunk, std::size_t size, TLineEnds line_ends) {
  support::TChunkSource inner(input, chunk, 0);
  TUtf16Source source(inner, line_ends);
  TDecoded decoded;
  std::string buffer(size, '\0');
  for (;;) {
    const std::ptrdiff_t count = source.Read(buffer.data(), size);
    if (count <= 0) {
      decoded.end = count;
      break;
    }
    decoded.bytes.append(buffer.data(), static_cast<std::size_t>(count));
  }
  decoded.problem = source.Problem();
  decoded.decoding = source.Decoding();
  return decoded;
}

// The UTF-8 text as UTF-16 of the byte order `little`, without a mark; false
// for a text that is not well-formed UTF-8 of code points outside the
// surrogates.
bool EncodeUtf16(std::string_view text, bool little, std::string& out) {
  const auto unit = [&](std::uint32_t u) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    out += little ? low : high;
    out += little ? high : low;
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto b = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(text[k])); };
    const std::uint32_t lead = b(i);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > text.size()) return false;
    std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      if ((b(i + k) & 0xC0) != 0x80) return false;
      code = code << 6 | (b(i + k) & 0x3F);
    }
    // The shortest form only, and no surrogate.
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    if (code >= 0x10000) {
      unit(0xD800 + ((code - 0x10000) >> 10));
      unit(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      unit(code);
    }
    i += length;
  }
  return true;
}

// The line a reader reaches after `text`.
std::int64_t LineAfter(std::string_view text, TLineEnds line_ends) {
  std::int64_t line = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') line += line_ends == TLineEnds::LineFeeds || i == 0 || text[i - 1] != '\r';
    if (text[i] == '\r') line += line_ends == TLineEnds::Table;
  }
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::uint32_t pick = size == 0 ? 0 : data[size - 1];
  const TLineEnds line_ends = pick % 2 == 0 ? TLineEnds::Table : TLineEnds::LineFeeds;
  const TDecoded whole = Decode(input, input.size() + 1, 4096, line_ends);
  const bool marked = input.substr(0, 2) == "\xFF\xFE" || input.substr(0, 2) == "\xFE\xFF";
  if (whole.decoding != marked) Fail("the mark");
  if (whole.end != (whole.problem ? -EILSEQ : 0)) Fail("the end of the read");
  if (!marked) {
    if (whole.bytes != input || whole.problem) Fail("unmarked bytes changed");
  } else {
    std::string encoded(input.substr(0, 2));
    if (!EncodeUtf16(whole.bytes, input[0] == '\xFF', encoded)) Fail("the UTF-8 it gave");
    if (!whole.problem) {
      if (encoded != input) Fail("the text does not encode back to the input");
    } else {
      // What came before the problem is the input's start, and the problem
      // is at the line that reaches.
      if (input.compare(0, encoded.size(), encoded) != 0) Fail("the bytes before the problem");
      if (whole.problem->line != LineAfter(whole.bytes, line_ends)) Fail("the problem's line");
      const std::string lead = "line " + std::to_string(whole.problem->line) + ": the UTF-16 text ";
      if (whole.problem->message.compare(0, lead.size(), lead) != 0) Fail("the problem's message");
    }
  }
  const std::size_t chunk = 1 + pick / 2 % 7;
  for (const std::size_t buffer : {std::size_t{1}, std::size_t{5}}) {
    const TDecoded part = Decode(input, chunk, buffer, line_ends);
    if (part.bytes != whole.bytes || part.end != whole.end || part.problem != whole.problem) Fail("chunks");
  }
  return 0;
}
