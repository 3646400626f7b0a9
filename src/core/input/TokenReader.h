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
#include <cstdint>
#include <string_view>

#include "input/ByteSource.h"

namespace velmora {

class TTokenReader {
 public:
  explicit TTokenReader(TByteSource& source) : source_(source) {}

  static constexpr std::size_t kLongestToken = 64;

  // The next token of at most max_length (<= kLongestToken) bytes; empty at
  // the end of input. Valid until the next call.
  std::string_view NextToken(std::size_t max_length);
  void SkipLine();
  // The bytes read from the source and not yet taken (they may hold a byte
  // 26); a caller may parse them in place and take what it used.
  std::string_view Buffered() const { return std::string_view(buffer_.data() + position_, length_ - position_); }
  // Takes `count` bytes of them, `line_feeds` of which are line feeds.
  void TakeBuffered(std::size_t count, std::int64_t line_feeds) {
    position_ += count;
    line_feeds_ += line_feeds;
  }
  // The 1-based line of the next byte not yet taken: the line feeds taken
  // so far, plus one.
  std::int64_t Line() const { return line_feeds_ + 1; }
  // The errno of the first failed read, or 0.
  int ErrorCode() const { return error_code_; }
  // The input has ended (at its end, a byte 26 or a failed read): every
  // later token is empty.
  bool Ended() const { return ended_; }

 private:
  static constexpr int kEndOfFile = 26;

  // The next byte without taking it, or -1 at the end of input.
  int Peek() {
    if (position_ < length_) [[likely]] {
      const int byte = static_cast<unsigned char>(buffer_[position_]);
      if (byte != kEndOfFile) [[likely]]
        return byte;
    }
    return PeekSlow();
  }
  // Refills the buffer, or ends the input for good.
  int PeekSlow();
  void Take() { ++position_; }
  // Byte by byte through Peek, across refills; the scans over the buffer
  // hand over to these where the buffer ends or a byte 26 comes.
  std::string_view NextTokenByByte(std::size_t max_length);
  void SkipLineByByte();

  TByteSource& source_;
  std::array<char, 65536> buffer_;  // filled by each read; no need to clear it
  std::array<char, kLongestToken> token_{};
  std::size_t position_ = 0;
  std::size_t length_ = 0;
  std::int64_t line_feeds_ = 0;  // taken so far
  bool ended_ = false;
  int error_code_ = 0;
};

}  // namespace velmora
