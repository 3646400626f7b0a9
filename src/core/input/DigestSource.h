#pragma once
// A byte source that counts and hashes (SHA-256, through Nettle) what is
// read through it, so that a page can name the exact bytes its numbers came
// from, also for a pipe that cannot be read twice.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "input/ByteSource.h"

namespace velmora {

class TDigestSource : public TByteSource {
 public:
  // Hashes only when `enabled`; otherwise a plain pass-through.
  TDigestSource(TByteSource& source, bool enabled);
  ~TDigestSource() override;
  std::ptrdiff_t Read(char* buffer, std::size_t size) override;
  // Reads what the reader left to the end, so that the digest covers the
  // whole input; 0 or the errno of a failed read.
  int ReadToTheEnd();
  std::uint64_t Size() const { return size_; }
  // The SHA-256 of the bytes read so far, in lowercase hexadecimal.
  std::string HexDigest() const;

 private:
  struct TState;
  TByteSource& source_;
  std::unique_ptr<TState> state_;  // none when not hashing
  std::uint64_t size_ = 0;
};

// The SHA-256 of `bytes`, in lowercase hexadecimal.
std::string Sha256Hex(std::string_view bytes);

}  // namespace velmora
