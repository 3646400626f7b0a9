/*
 * Wraps a byte source, counting every byte each read returns and, only when hashing is enabled,
 * feeding those same bytes into a SHA-256 context. The context sits behind a pointer that stays
 * empty otherwise. Reads pass through unchanged, and ReadToTheEnd drains whatever is left in 64
 * KiB pieces through the same Read, so the count and digest cover the whole input. HexDigest
 * finishes a copy of the context, so it can be asked mid-stream and reading can go on.
 */
#include "input/DigestSource.h"

#include <nettle/sha2.h>

#include <array>
#include <vector>

namespace velmora {

struct TDigestSource::TState {
  sha256_ctx context{};
};

namespace {

std::string HexOf(const sha256_ctx& context) {
  sha256_ctx copy = context;  // sha256_digest resets the context it finishes
  std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
  sha256_digest(&copy, digest.size(), digest.data());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t byte : digest) {
    // Each byte gives two digits, high nibble first, so the text is always 64 characters.
    text.push_back(kHex[byte >> 4]);
    text.push_back(kHex[byte & 15]);
  }
  return text;
}

}  // namespace

TDigestSource::TDigestSource(TByteSource& source, bool enabled) : source_(source) {
  if (enabled) {
    state_ = std::make_unique<TState>();
    sha256_init(&state_->context);
  }
}

TDigestSource::~TDigestSource() = default;

std::ptrdiff_t TDigestSource::Read(char* buffer, std::size_t size) {
  const std::ptrdiff_t count = source_.Read(buffer, size);
  if (count > 0) {
    size_ += static_cast<std::uint64_t>(count);
    if (state_)
      sha256_update(&state_->context, static_cast<std::size_t>(count), reinterpret_cast<const std::uint8_t*>(buffer));
  }
  return count;
}

int TDigestSource::ReadToTheEnd() {
  std::vector<char> buffer(65536);
  std::ptrdiff_t count = 0;
  while ((count = Read(buffer.data(), buffer.size())) > 0) {
  }
  // A failed read returns the negated errno, so the sign is flipped back; a return of 0 is the end
  // of input.
  return count < 0 ? static_cast<int>(-count) : 0;
}

std::string TDigestSource::HexDigest() const {
  // An empty text is the answer when the source was built with hashing disabled.
  if (!state_) return "";
  return HexOf(state_->context);
}

std::string Sha256Hex(std::string_view bytes) {
  sha256_ctx context{};
  sha256_init(&context);
  sha256_update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
  return HexOf(context);
}

}  // namespace velmora
