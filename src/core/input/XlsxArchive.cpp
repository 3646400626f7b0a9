// The workbook's archive through libzip, read from memory: each entry is
// inflated piece by piece and counted against the caps.

#include "input/XlsxArchive.h"

#include <zip.h>

#include <string>
#include <vector>

namespace velmora {

namespace {

// The size of each read from the byte source and of each piece inflated from an entry.
constexpr std::size_t kPiece = 65536;

// Three codes get their own messages; any other code takes libzip's own text for it.
std::string ArchiveProblem(int code) {
  switch (code) {
    case ZIP_ER_NOZIP:
      return "the file is not an .xlsx workbook: it is not a zip archive, or it is truncated (an archive keeps its "
             "directory at its end).";
    case ZIP_ER_INCONS:
      return "the workbook's archive is damaged: its directory contradicts its entries.";
    case ZIP_ER_MEMORY:
      return "Not enough memory for the workbook.";
    default:
      break;
  }
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = std::string("the workbook's archive cannot be read: ") + zip_error_strerror(&error) + ".";
  zip_error_fini(&error);
  return text;
}

}  // namespace

// Owns the read bytes and the archive opened over them; the destructor's body discards the archive
// before owned is freed, while the buffer source still points into those bytes.
struct TXlsxArchive::TState {
  std::string owned;  // the bytes read from a source
  zip_t* archive = nullptr;
  TXlsxLimits limits;
  std::uint64_t inflated = 0;  // every entry's bytes read so far
  ~TState() {
    if (archive != nullptr) zip_discard(archive);
  }
};

TXlsxArchive::TXlsxArchive() = default;
TXlsxArchive::~TXlsxArchive() = default;

// A multiple of 1 GiB or of 1 MiB is given in that unit, any other count in bytes: 1 << 30 gives
// "1 GiB", 16 << 20 gives "16 MiB", 1500 gives "1500 bytes".
std::string ByteCountText(std::uint64_t bytes) {
  if (bytes >= (std::uint64_t{1} << 30) && bytes % (std::uint64_t{1} << 30) == 0) {
    return std::to_string(bytes >> 30) + " GiB";
  }
  if (bytes >= (std::uint64_t{1} << 20) && bytes % (std::uint64_t{1} << 20) == 0) {
    return std::to_string(bytes >> 20) + " MiB";
  }
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

// On a failed read the errno goes into system_error_ and an empty message comes back, so the
// caller sees a problem and asks SystemError for its cause.
std::optional<std::string> TXlsxArchive::Open(TByteSource& source, const TXlsxLimits& limits) {
  std::string bytes;
  std::vector<char> buffer(kPiece);
  for (;;) {
    const std::ptrdiff_t count = source.Read(buffer.data(), buffer.size());
    if (count < 0) {
      system_error_ = static_cast<int>(-count);
      return std::string();
    }
    if (count == 0) break;
    // The cap is checked before the append, so the bytes held never pass limits.total.
    if (bytes.size() + static_cast<std::size_t>(count) > limits.total) {
      return "the workbook is larger than " + ByteCountText(limits.total) + "; refused.";
    }
    bytes.append(buffer.data(), static_cast<std::size_t>(count));
  }
  // The state is made here before OpenBytes, so OpenBytes keeps it and the view it gets points
  // into bytes the state owns for as long as the archive lives.
  auto state = std::make_unique<TState>();
  state->owned = std::move(bytes);
  state_ = std::move(state);
  const std::string_view view = state_->owned;
  return OpenBytes(view, limits);
}

std::optional<std::string> TXlsxArchive::OpenBytes(std::string_view bytes, const TXlsxLimits& limits) {
  if (!state_) state_ = std::make_unique<TState>();
  state_->limits = limits;
  if (bytes.empty()) return "the file is empty; an .xlsx workbook is a zip archive.";
  // An encrypted workbook is a compound document, as is an old .xls file.
  if (bytes.substr(0, 8) == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) {
    return "the file is an encrypted workbook or an old .xls file, not an .xlsx archive; save it as .xlsx without "
           "a password, or as CSV.";
  }
  zip_error_t error;
  zip_error_init(&error);
  // With 0 for its last argument, libzip does not free the buffer; the bytes stay owned by the
  // caller or the state.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source == nullptr) {
    zip_error_fini(&error);
    return ArchiveProblem(ZIP_ER_MEMORY);
  }
  // ZIP_CHECKCONS asks libzip to check the directory against the entries; on failure the source is
  // freed here, since no archive has taken it.
  state_->archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (state_->archive == nullptr) {
    const int code = zip_error_code_zip(&error);
    zip_source_free(source);
    zip_error_fini(&error);
    return ArchiveProblem(code);
  }
  zip_error_fini(&error);
  return std::nullopt;
}

// False before a successful open; the name is matched without regard to case.
bool TXlsxArchive::Has(const std::string& name) const {
  return state_ && state_->archive != nullptr && zip_name_locate(state_->archive, name.c_str(), ZIP_FL_NOCASE) >= 0;
}

// The archive must have been opened without a problem, since the handle is used without a check.
std::optional<std::string> TXlsxArchive::Stream(const std::string& name, const TEntrySink& sink) {
  zip_t* archive = state_->archive;
  const zip_int64_t index = zip_name_locate(archive, name.c_str(), ZIP_FL_NOCASE);
  if (index < 0) return "the workbook has no part " + name + ".";
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
    return ArchiveProblem(zip_error_code_zip(zip_get_error(archive)));
  }
  if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE) {
    return "the workbook is encrypted; save it without a password.";
  }
  const TXlsxLimits& limits = state_->limits;
  // A size the directory does not give counts as 0: then the first byte read is more than it says,
  // and the ratio test refuses any entry past the floor.
  const std::uint64_t compressed = (stat.valid & ZIP_STAT_COMP_SIZE) != 0 ? stat.comp_size : 0;
  const std::uint64_t declared = (stat.valid & ZIP_STAT_SIZE) != 0 ? stat.size : 0;
  const auto too_large = [&](std::uint64_t size) { return size > limits.total - state_->inflated; };
  // With ratio 1000 and a 16 MiB floor, an entry of 10240 compressed bytes that declares 20 MiB is
  // refused: 20971520 / 1000 = 20971, which is more than 10240.
  const auto bomb = [&](std::uint64_t size) { return size > limits.ratio_floor && size / limits.ratio > compressed; };
  const std::string total_text = "the workbook inflates to more than " + ByteCountText(limits.total) + "; refused.";
  const std::string bomb_text = name + " inflates to more than " + std::to_string(limits.ratio) +
                                " times its compressed size; refused as a possible zip bomb.";
  // The directory's sizes are checked first, so that most bombs cost nothing;
  // the bytes inflated are counted as well, since a directory can lie.
  if (bomb(declared)) return bomb_text;
  if (too_large(declared)) return total_text;
  zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
  if (file == nullptr) return ArchiveProblem(zip_error_code_zip(zip_get_error(archive)));
  std::vector<char> buffer(kPiece);
  std::optional<std::string> problem;
  std::uint64_t read = 0;
  for (;;) {
    const zip_int64_t count = zip_fread(file, buffer.data(), buffer.size());
    if (count < 0) {
      const int code = zip_error_code_zip(zip_file_get_error(file));
      // These codes mean the entry's data is broken, not that the archive could not be read.
      if (code == ZIP_ER_CRC || code == ZIP_ER_COMPRESSED_DATA || code == ZIP_ER_INCONS || code == ZIP_ER_EOF ||
          code == ZIP_ER_ZLIB) {
        problem = "the workbook's archive is damaged: " + name + " does not inflate whole.";
      } else {
        problem = ArchiveProblem(code);
      }
      break;
    }
    if (count == 0) break;
    read += static_cast<std::uint64_t>(count);
    // Inflated bytes beyond the declared size are refused, so the directory's size stays an upper
    // bound.
    if (read > declared) {
      problem = "the workbook's archive is damaged: " + name + " holds more than its directory says.";
      break;
    }
    if (bomb(read)) {
      problem = bomb_text;
      break;
    }
    if (too_large(read)) {
      problem = total_text;
      break;
    }
    // A sink that returns false ends the loop with no problem set.
    if (!sink(std::string_view(buffer.data(), static_cast<std::size_t>(count)))) break;
  }
  zip_fclose(file);
  // Every entry's bytes count toward limits.total, so later entries share what is left of the cap.
  state_->inflated += read;
  return problem;
}

}  // namespace velmora
