#pragma once
// Where the reader's bytes come from: a file descriptor or a memory buffer.

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

class TByteSource {
 public:
  virtual ~TByteSource() = default;
  // Reads up to `size` bytes; returns the count, 0 at the end, or -errno.
  virtual std::ptrdiff_t Read(char* buffer, std::size_t size) = 0;
};

class TMemorySource : public TByteSource {
 public:
  explicit TMemorySource(std::string_view bytes) : bytes_(bytes) {}
  std::ptrdiff_t Read(char* buffer, std::size_t size) override;

 private:
  std::string_view bytes_;
};

// Reads a file descriptor; closes it on destruction unless told not to
// (standard input stays open for the next run).
class TFdSource : public TByteSource {
 public:
  TFdSource(int fd, bool owned) : fd_(fd), owned_(owned) {}
  TFdSource(const TFdSource&) = delete;
  TFdSource& operator=(const TFdSource&) = delete;
  ~TFdSource() override;
  std::ptrdiff_t Read(char* buffer, std::size_t size) override;
  // Closes the descriptor; returns 0 or the errno of a failed close.
  virtual int Close();

 private:
  int fd_;
  bool owned_;
};

}  // namespace velmora
