#pragma once
// The tokens of a data file, read from a byte source in chunks.
//   separators  every byte 0..32 except 26, skipped before a token
//   byte 26     the end of the file; every later read sees the end
//   token       a run of bytes 33..255, cut after a maximum length, the rest
//               of the run left for the next read
//   line skip   discards up to and including the next line feed
// A failed read ends the input as the end of the file would and keeps its
// error code for the next report point.

#include <array>
#include <cstddef>
#include <string>

#include "data/ByteSource.h"

namespace velmora {

class TTokenReader {
 public:
  explicit TTokenReader(TByteSource& source) : source_(source) {}

  // The next token of at most max_length bytes; empty at the end of input.
  std::string NextToken(std::size_t max_length);
  void SkipLine();
  // The errno of the first failed read, or 0.
  int ErrorCode() const { return error_code_; }

 private:
  // The next byte without taking it, or -1 at the end of input.
  int Peek();
  void Take() { ++position_; }

  TByteSource& source_;
  std::array<char, 65536> buffer_{};
  std::size_t position_ = 0;
  std::size_t length_ = 0;
  bool ended_ = false;
  int error_code_ = 0;
};

}  // namespace velmora
