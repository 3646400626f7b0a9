#include "input/ByteSource.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace velmora {

std::ptrdiff_t TMemorySource::Read(char* buffer, std::size_t size) {
  const std::size_t count = std::min(size, bytes_.size());
  std::memcpy(buffer, bytes_.data(), count);
  bytes_.remove_prefix(count);
  return static_cast<std::ptrdiff_t>(count);
}

TFdSource::~TFdSource() { Close(); }

std::ptrdiff_t TFdSource::Read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t count = ::read(fd_, buffer, size);
    if (count >= 0) return count;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // A descriptor shared with a parent that made it non-blocking: wait
      // for bytes rather than take "no bytes yet" for a failure.
      pollfd wait{fd_, POLLIN, 0};
      if (::poll(&wait, 1, -1) >= 0 || errno == EINTR) continue;
    }
    if (errno != EINTR) return -errno;
  }
}

int TFdSource::Close() {
  if (fd_ < 0 || !owned_) {
    fd_ = -1;
    return 0;
  }
  const int result = ::close(fd_);
  fd_ = -1;
  return result == 0 || errno == EINTR ? 0 : errno;
}

}  // namespace velmora
