#pragma once
// A byte source that hands its bytes over in chunks of at most a given size,
// then ends cleanly or fails with an error code: the reader's refills and
// read failures at every position, for the tests and the reader fuzz target.

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "input/ByteSource.h"

namespace velmora::support {

class TChunkSource : public TByteSource {
 public:
  TChunkSource(std::string_view bytes, std::size_t chunk, int error) : bytes_(bytes), chunk_(chunk), error_(error) {}
  std::ptrdiff_t Read(char* buffer, std::size_t size) override {
    if (bytes_.empty()) return error_ == 0 ? 0 : -error_;
    TMemorySource part(bytes_.substr(0, std::min(chunk_, size)));
    const std::ptrdiff_t count = part.Read(buffer, size);
    bytes_.remove_prefix(static_cast<std::size_t>(count));
    return count;
  }

 private:
  std::string_view bytes_;
  std::size_t chunk_;
  int error_;
};

}  // namespace velmora::support
