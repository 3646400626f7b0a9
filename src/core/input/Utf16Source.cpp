// Decodes a UTF-16 input marked by its byte-order mark into UTF-8 as it is
// read, counting lines so that a broken unit is said with its line.

#include "input/Utf16Source.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace velmora {

namespace {

// Each read from the inner source asks for this many bytes; raw_ holds one byte more, so a byte
// carried over from the last read still leaves room for a full read.
constexpr std::size_t kReadSize = 65536;

constexpr bool IsHigh(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLow(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// "0x%04X" of a 16-bit unit is at most six characters, so eight bytes hold it with its terminator,
// as in "0xD83D".
std::string UnitText(std::uint16_t unit) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(unit));
  return text;
}

}  // namespace

std::ptrdiff_t TUtf16Source::Read(char* buffer, std::size_t size) {
  if (size == 0) return 0;
  // The mode is picked at the first read that asks for bytes, so a read of size 0 never touches
  // the inner source.
  if (mode_ == TMode::Unknown) Start();
  if (mode_ == TMode::Plain) {
    // The bytes read to look for the mark, then the input itself.
    if (handed_ < head_length_) {
      const std::size_t count = std::min(size, head_length_ - handed_);
      std::copy_n(head_ + handed_, count, buffer);
      handed_ += count;
      return static_cast<std::ptrdiff_t>(count);
    }
    // A failed or ended read met while Start looked for the mark is reported only after the head
    // bytes are handed over.
    if (inner_error_ != 0) return -inner_error_;
    if (inner_ended_) return 0;
    return inner_.Read(buffer, size);
  }
  // Decoded bytes are handed over before anything else is checked, so every byte decoded before a
  // problem reaches the caller before -EILSEQ does.
  for (;;) {
    if (handed_ < decoded_.size()) {
      const std::size_t count = std::min(size, decoded_.size() - handed_);
      std::copy_n(decoded_.data() + handed_, count, buffer);
      handed_ += count;
      return static_cast<std::ptrdiff_t>(count);
    }
    decoded_.clear();
    handed_ = 0;
    // found_ is kept after it is copied to problem_, so every later Read also returns -EILSEQ.
    if (found_) {
      problem_ = found_;
      return -EILSEQ;
    }
    if (inner_error_ != 0) return -inner_error_;
    // At the end of the inner input, a byte left over or a high surrogate still waiting becomes a
    // problem; the loop then comes round and reports it through found_.
    if (inner_ended_) {
      if (raw_length_ != 0) {
        Stop("the UTF-16 text ends in the middle of a character (its count of bytes is odd).");
      } else if (high_) {
        Stop("the UTF-16 text has an unpaired surrogate (" + UnitText(*high_) + ").");
      } else {
        return 0;
      }
      continue;
    }
    // The buffer is allocated at the first decoding read, so an unmarked input never allocates it.
    if (raw_.empty()) raw_.resize(kReadSize + 1);
    const std::ptrdiff_t count = inner_.Read(raw_.data() + raw_length_, kReadSize);
    // The error is kept and returned on the next pass of the loop, since decoded_ is empty by
    // then.
    if (count < 0) {
      inner_error_ = static_cast<int>(-count);
    } else if (count == 0) {
      inner_ended_ = true;
    } else {
      raw_length_ += static_cast<std::size_t>(count);
      Decode();
    }
  }
}

// Reads up to two bytes, looping over short reads; an error or the end stops early and is kept for
// Read.
void TUtf16Source::Start() {
  char* const head = head_;
  std::size_t have = 0;
  while (have < 2) {
    const std::ptrdiff_t count = inner_.Read(head + have, 2 - have);
    if (count < 0) {
      inner_error_ = static_cast<int>(-count);
      break;
    }
    if (count == 0) {
      inner_ended_ = true;
      break;
    }
    have += static_cast<std::size_t>(count);
  }
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(head[i]); };
  if (have == 2 && byte(0) == 0xFF && byte(1) == 0xFE) {
    mode_ = TMode::Little;
  } else if (have == 2 && byte(0) == 0xFE && byte(1) == 0xFF) {
    mode_ = TMode::Big;
  } else {
    // Fewer than two bytes, or any two bytes that are not a mark, are passed on unchanged through
    // head_ before the rest of the input.
    mode_ = TMode::Plain;
    head_length_ = have;
  }
}

void TUtf16Source::Decode() {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(raw_[i])); };
  std::size_t i = 0;
  for (; i + 1 < raw_length_; i += 2) {
    // Two bytes make one unit: in little-endian order 3D D8 gives 0xD83D, and in big-endian order
    // D8 3D gives the same unit.
    const std::uint32_t unit = mode_ == TMode::Little ? byte(i) | byte(i + 1) << 8 : byte(i) << 8 | byte(i + 1);
    if (high_) {
      if (!IsLow(unit)) {
        Stop("the UTF-16 text has an unpaired surrogate (" + UnitText(*high_) + ").");
        break;
      }
      // For example, 0xD83D then 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      Append(0x10000 + ((static_cast<std::uint32_t>(*high_) - 0xD800) << 10) + (unit - 0xDC00));
      high_.reset();
    } else if (IsHigh(unit)) {
      high_ = static_cast<std::uint16_t>(unit);
    } else if (IsLow(unit)) {
      Stop("the UTF-16 text has an unpaired surrogate (" + UnitText(static_cast<std::uint16_t>(unit)) + ").");
      break;
    } else {
      Append(unit);
    }
  }
  // An odd byte left waits at the front for the rest of its unit.
  if (i < raw_length_) raw_[0] = raw_[i];
  // Removes the bytes decoded, so that at most one byte stays between reads when no problem stops
  // the loop.
  raw_length_ -= i;
}

void TUtf16Source::Append(std::uint32_t code_point) {
  // LineFeeds counts every line feed; Table counts every CR and only a line feed not right after a
  // CR, so CR LF counts once.
  if (code_point == '\n') {
    if (!after_cr_ || line_ends_ == TLineEnds::LineFeeds) ++line_;
  } else if (code_point == '\r' && line_ends_ == TLineEnds::Table) {
    ++line_;
  }
  after_cr_ = code_point == '\r';
  // UTF-8 in one to four bytes by the size of the code point: 0xE9 gives C3 A9, and 0x1F600 gives
  // F0 9F 98 80.
  if (code_point < 0x80) {
    decoded_ += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    decoded_ += static_cast<char>(0xC0 | code_point >> 6);
    decoded_ += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    decoded_ += static_cast<char>(0xE0 | code_point >> 12);
    decoded_ += static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
    decoded_ += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    decoded_ += static_cast<char>(0xF0 | code_point >> 18);
    decoded_ += static_cast<char>(0x80 | (code_point >> 12 & 0x3F));
    decoded_ += static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
    decoded_ += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

void TUtf16Source::Stop(std::string what) {
  // The unit at fault is never appended, so line_ is the line on which it stands.
  found_ = TReadError{"line " + std::to_string(line_) + ": " + std::move(what), 0, line_, 0, {}};
}

}  // namespace velmora
