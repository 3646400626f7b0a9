#include "data/TokenReader.h"

namespace velmora {

namespace {
constexpr int kEndOfFile = 26;
constexpr int kLastSeparator = 32;
constexpr int kLineFeed = '\n';
}  // namespace

int TTokenReader::Peek() {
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
    ended_ = true;
    return -1;
  }
  return byte;
}

std::string TTokenReader::NextToken(std::size_t max_length) {
  int byte = Peek();
  while (byte >= 0 && byte <= kLastSeparator) {
    Take();
    byte = Peek();
  }
  std::string token;
  while (byte > kLastSeparator && token.size() < max_length) {
    token.push_back(static_cast<char>(byte));
    Take();
    if (token.size() < max_length) byte = Peek();
  }
  return token;
}

void TTokenReader::SkipLine() {
  for (int byte = Peek(); byte >= 0; byte = Peek()) {
    Take();
    if (byte == kLineFeed) return;
  }
}

}  // namespace velmora
