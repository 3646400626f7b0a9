#include "data/TokenReader.h"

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
  int byte = Peek();
  while (byte >= 0 && byte <= kLastSeparator) {
    Take();
    byte = Peek();
  }
  max_length = std::min(max_length, kLongestToken);
  std::size_t length = 0;
  while (byte > kLastSeparator && length < max_length) {
    token_[length++] = static_cast<char>(byte);
    Take();
    if (length < max_length) byte = Peek();
  }
  return std::string_view(token_.data(), length);
}

void TTokenReader::SkipLine() {
  for (int byte = Peek(); byte >= 0; byte = Peek()) {
    Take();
    if (byte == kLineFeed) return;
  }
}

}  // namespace velmora
