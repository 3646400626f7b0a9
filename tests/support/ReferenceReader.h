#pragma once
// The literal reader, kept as the reference for the fast one in core: a
// per-byte token reader, the digit-by-digit value conversion and a data set
// whose columns are zero-filled to the announced count before reading.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "input/ByteSource.h"

namespace velmora::reference {

std::optional<double> ParseValue(std::string_view token);

class TTokenReader {
 public:
  explicit TTokenReader(TByteSource& source) : source_(source) {}

  static constexpr std::size_t kLongestToken = 64;

  std::string_view NextToken(std::size_t max_length);
  void SkipLine();
  int ErrorCode() const { return error_code_; }

 private:
  static constexpr int kEndOfFile = 26;

  int Peek() {
    if (position_ < length_) [[likely]] {
      const int byte = static_cast<unsigned char>(buffer_[position_]);
      if (byte != kEndOfFile) [[likely]]
        return byte;
    }
    return PeekSlow();
  }
  int PeekSlow();
  void Take() { ++position_; }

  TByteSource& source_;
  std::array<char, 65536> buffer_;
  std::array<char, kLongestToken> token_{};
  std::size_t position_ = 0;
  std::size_t length_ = 0;
  bool ended_ = false;
  int error_code_ = 0;
};

// The literal ReadDataSet and LoadData of the window, over the pieces above.
void ReadDataSet(TByteSource& source);
void LoadData();

}  // namespace velmora::reference
