#include "input/TokenReader.h"

#include <algorithm>

namespace velmora {

namespace {
constexpr int kLastSeparator = 32;
constexpr int kLineFeed = '\n';
}  // namespace

int TTokenReader::PeekSlow() {
  if (ended_) return -1;
  if (position_ == length_) {
    const std::ptrdiff_t count = source_.Read(buffer_.data(), buffer_.size());
    if (count <= 0) {
      if (count < 0 && error_code_ == 0) error_code_ = static_cast<int>(-count);
      ended_ = true;
      return -1;
    }
    position_ = 0;
    length_ = static_cast<std::size_t>(count);
  }
  const int byte = static_cast<unsigned char>(buffer_[position_]);
  if (byte == kEndOfFile) {
    // Every later read sees the end too.
    ended_ = true;
    length_ = position_;
    return -1;
  }
  return byte;
}

std::string_view TTokenReader::NextToken(std::size_t max_length) {
  max_length = std::min(max_length, kLongestToken);
  // Within the buffer the token is scanned in place and returned as a view of
  // it; no read is due there, so the reads happen where the byte-by-byte
  // walk would make them.
  const auto* const bytes = reinterpret_cast<const unsigned char*>(buffer_.data());
  std::size_t position = position_;
  while (position < length_ && bytes[position] <= kLastSeparator && bytes[position] != kEndOfFile) {
    line_feeds_ += bytes[position] == kLineFeed;
    ++position;
  }
  position_ = position;
  if (position < length_ && bytes[position] > kLastSeparator) {
    const std::size_t start = position;
    const std::size_t limit = std::min(length_, start + max_length);
    while (position < limit && bytes[position] > kLastSeparator) ++position;
    if (position < length_ || position - start == max_length) {
      position_ = position;
      return std::string_view(buffer_.data() + start, position - start);
    }
  }
  return NextTokenByByte(max_length);
}

std::string_view TTokenReader::NextTokenByByte(std::size_t max_length) {
  int byte = Peek();
  while (byte >= 0 && byte <= kLastSeparator) {
    line_feeds_ += byte == kLineFeed;
    Take();
    byte = Peek();
  }
  std::size_t length = 0;
  while (byte > kLastSeparator && length < max_length) {
    token_[length++] = static_cast<char>(byte);
    Take();
    if (length < max_length) byte = Peek();
  }
  return std::string_view(token_.data(), length);
}

void TTokenReader::SkipLine() {
  while (position_ < length_) {
    const char byte = buffer_[position_];
    if (byte == kEndOfFile) break;
    ++position_;
    if (byte == kLineFeed) {
      ++line_feeds_;
      return;
    }
  }
  SkipLineByByte();
}

void TTokenReader::SkipLineByByte() {
  for (int byte = Peek(); byte >= 0; byte = Peek()) {
    Take();
    if (byte == kLineFeed) {
      ++line_feeds_;
      return;
    }
  }
}

}  // namespace velmora
