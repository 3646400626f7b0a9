#pragma once
// The zip archive of a workbook, held in memory, whose entries are read as
// streams under caps on the bytes they inflate to, so that a zip bomb is
// refused before it costs memory or time.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "input/ByteSource.h"

namespace velmora {

struct TXlsxLimits {
  // The most bytes the archive and all the entries read from it may hold.
  std::uint64_t total = std::uint64_t{1} << 30;
  // An entry that inflates beyond `ratio` times its compressed size once
  // past `ratio_floor` bytes is refused.
  std::uint64_t ratio = 1000;
  std::uint64_t ratio_floor = std::uint64_t{16} << 20;
};

// Gets a piece of an entry; false stops the read (the sink keeps its reason).
using TEntrySink = std::function<bool(std::string_view piece)>;

class TXlsxArchive {
 public:
  TXlsxArchive();
  ~TXlsxArchive();
  TXlsxArchive(const TXlsxArchive&) = delete;
  TXlsxArchive& operator=(const TXlsxArchive&) = delete;

  // Reads the whole of `source` (at most limits.total bytes: a zip archive
  // keeps its directory at its end) and opens it; the problem, if any, as
  // the text of a message.
  std::optional<std::string> Open(TByteSource& source, const TXlsxLimits& limits);
  // The same for bytes already in memory, which must outlive the archive.
  std::optional<std::string> OpenBytes(std::string_view bytes, const TXlsxLimits& limits);

  // A failed read of the source: its errno, else 0.
  int SystemError() const { return system_error_; }

  bool Has(const std::string& name) const;
  // Streams entry `name` to `sink`; the problem of the archive, if any. A
  // sink that stops the read gives no problem here.
  std::optional<std::string> Stream(const std::string& name, const TEntrySink& sink);

 private:
  struct TState;
  std::unique_ptr<TState> state_;
  int system_error_ = 0;
};

// "1 GiB", "16 MiB", "1000 bytes": a cap as messages give it.
std::string ByteCountText(std::uint64_t bytes);

}  // namespace velmora
