#pragma once
// A byte source that gives a UTF-16 input with a byte-order mark (FF FE for
// little-endian, FE FF for big-endian) as UTF-8 without the mark, and any
// other input unchanged: the companion's readers then read it as that text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "input/ByteSource.h"
#include "input/ReadError.h"

namespace velmora {

// How the line of a problem is counted: as tables count (LF, CR LF and a lone
// CR each end a line) or as the pairs format does (line feeds).
enum class TLineEnds { Table, LineFeeds };

class TUtf16Source : public TByteSource {
 public:
  TUtf16Source(TByteSource& inner, TLineEnds line_ends) : inner_(inner), line_ends_(line_ends) {}
  TUtf16Source(const TUtf16Source&) = delete;
  TUtf16Source& operator=(const TUtf16Source&) = delete;

  // The decoded bytes; at an unpaired surrogate or an odd count of bytes,
  // every byte decoded before it, then -EILSEQ (and Problem() says which).
  std::ptrdiff_t Read(char* buffer, std::size_t size) override;

  // Whether the input began with a UTF-16 byte-order mark; known once read.
  bool Decoding() const { return mode_ == TMode::Little || mode_ == TMode::Big; }
  // Once Read has returned -EILSEQ for it: the problem with its line, a
  // message as the readers' ("line 3: ...").
  const std::optional<TReadError>& Problem() const { return problem_; }

 private:
  enum class TMode { Unknown, Plain, Little, Big };

  // Reads the first two bytes (or fewer at the end) and picks the mode.
  void Start();
  // Decodes the bytes read into decoded_ up to the first problem, which it
  // keeps.
  void Decode();
  void Append(std::uint32_t code_point);
  void Stop(std::string what);

  TByteSource& inner_;
  const TLineEnds line_ends_;
  TMode mode_ = TMode::Unknown;
  char head_[2] = {};            // read to look for the mark
  std::size_t head_length_ = 0;  // of head_, in an unmarked input
  std::vector<char> raw_;        // the read buffer, allocated once decoding
  std::size_t raw_length_ = 0;   // read and not yet decoded: at most one byte between reads
  std::string decoded_;          // decoded and not yet handed over
  std::size_t handed_ = 0;       // of head_ or decoded_
  bool inner_ended_ = false;
  int inner_error_ = 0;
  std::optional<std::uint16_t> high_;  // a high surrogate waiting for its low half
  std::int64_t line_ = 1;              // of the next code point
  bool after_cr_ = false;
  std::optional<TReadError> found_;    // decoded up to it, not yet reported
  std::optional<TReadError> problem_;  // reported
};

}  // namespace velmora
