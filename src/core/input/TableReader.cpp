#include "input/TableReader.h"

#include <csv.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "input/ColumnChoice.h"
#include "input/InputFile.h"
#include "input/PairsReader.h"
#include "input/SpaceSqueeze.h"
#include "input/TableRecords.h"
#include "input/XlsxReader.h"
#include "numeric/Failure.h"

namespace velmora {

namespace {

constexpr std::size_t kLongestField = std::size_t{1} << 20;
constexpr std::size_t kReadSize = 65536;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// libcsv's buffer for one field grows through this, up to the longest field.
void* LimitedRealloc(void* block, std::size_t size) {
  if (size > kLongestField + 1) return nullptr;
  return std::realloc(block, size);
}

// What libcsv trims around an unquoted field: space and tab, but never the
// delimiter.
int SpaceOrTab(unsigned char c) { return c == ' ' || c == '\t'; }
int SpaceOnly(unsigned char c) { return c == ' '; }
int TabOnly(unsigned char c) { return c == '\t'; }

// One pass of libcsv over a table, its records going to TTableRecords. The
// line of a record is the physical line on which it starts: the input is fed
// line by line, so the line count is known whenever libcsv reports a field
// or the end of a record.
class TTableParse {
 public:
  TTableParse(TInputFormat format, const TReadOptions& options, std::int32_t max_pairs,
              const TStudyTableRequest* study = nullptr)
      : delimiter_(DelimiterOf(format, options.syntax)), records_(delimiter_, options, max_pairs, study) {
    csv_init(&parser_, CSV_STRICT | CSV_STRICT_FINI);
    csv_set_delim(&parser_, static_cast<unsigned char>(delimiter_));
    csv_set_space_func(&parser_, delimiter_ == '\t' ? SpaceOnly : delimiter_ == ' ' ? TabOnly : SpaceOrTab);
    csv_set_realloc_func(&parser_, LimitedRealloc);
    csv_set_blk_size(&parser_, 4096);
    if (delimiter_ == '"' || delimiter_ == '\r' || delimiter_ == '\n') {
      records_.Stop("the delimiter cannot be a quote or a line end.");
    } else {
      records_.Begin();
    }
  }
  TTableParse(const TTableParse&) = delete;
  TTableParse& operator=(const TTableParse&) = delete;
  ~TTableParse() { csv_free(&parser_); }

  // Reads the whole table; its first problem, if any.
  std::optional<TReadError> Run(TByteSource& source) {
    std::vector<char> buffer(kReadSize);
    bool at_start = true;
    std::size_t mark_matched = 0;
    while (!Failed()) {
      const std::ptrdiff_t count = source.Read(buffer.data(), buffer.size());
      if (count < 0) return SystemReadError(static_cast<int>(-count), line_);
      if (count == 0) break;
      std::string_view chunk(buffer.data(), static_cast<std::size_t>(count));
      if (at_start) {
        // A byte-order mark at the start is skipped, even split across reads.
        std::size_t i = 0;
        while (i < chunk.size() && mark_matched < kByteOrderMark.size() && chunk[i] == kByteOrderMark[mark_matched]) {
          ++i;
          ++mark_matched;
        }
        if (mark_matched < kByteOrderMark.size() && i == chunk.size()) continue;
        at_start = false;
        if (mark_matched < kByteOrderMark.size()) Feed(kByteOrderMark.substr(0, mark_matched));
        chunk.remove_prefix(i);
      }
      Feed(chunk);
    }
    if (at_start) Feed(kByteOrderMark.substr(0, mark_matched));
    if (!Failed()) Finish();
    return records_.Error();
  }

  TTableRecords& Records() { return records_; }

 private:
  static void OnField(void* bytes, std::size_t length, void* self) {
    const std::string_view text =
        bytes == nullptr ? std::string_view() : std::string_view(static_cast<char*>(bytes), length);
    auto* parse = static_cast<TTableParse*>(self);
    parse->records_.Field(text, parse->line_);
  }
  static void OnRecord(int, void* self) { static_cast<TTableParse*>(self)->records_.Record(); }

  bool Failed() const { return records_.Error().has_value(); }

  bool IsBlankLine(std::string_view piece) const {
    return std::all_of(piece.begin(), piece.end(),
                       [&](char c) { return IsFieldBlank(c, delimiter_) || c == '\r' || c == '\n'; });
  }

  // Feeds bytes to libcsv one physical line (or the part of one) at a time.
  // A line ends at LF, CR LF or a lone CR, as libcsv ends a record; a CR LF
  // split across reads is one line end.
  void Feed(std::string_view bytes) {
    if (delimiter_ == ' ') bytes = squeezer_.Squeezed(bytes);
    while (!bytes.empty() && !Failed()) {
      const std::size_t end = bytes.find_first_of("\r\n");
      const std::size_t length = end == std::string_view::npos ? bytes.size() : end + 1;
      const std::string_view piece = bytes.substr(0, length);
      // libcsv passes over blank lines; a record starts on the first other one.
      if (!records_.InRecord() && !IsBlankLine(piece)) records_.StartRecord(line_);
      const std::size_t parsed = csv_parse(&parser_, piece.data(), piece.size(), OnField, OnRecord, this);
      if (Failed()) return;
      if (parsed != piece.size()) return ParserProblem();
      // An LF ends no line of its own only straight after a CR (a CR LF,
      // perhaps split across reads).
      if (end != std::string_view::npos && !(end == 0 && piece[0] == '\n' && after_cr_)) ++line_;
      after_cr_ = piece.back() == '\r';
      bytes.remove_prefix(length);
    }
  }

  void Finish() {
    if (csv_fini(&parser_, OnField, OnRecord, this) != 0) {
      if (!Failed()) records_.StopAtLine(records_.RecordLine(), ": a quoted field is not closed.");
      return;
    }
    if (!Failed()) records_.Finish();
  }

  void ParserProblem() {
    if (csv_error(&parser_) == CSV_EPARSE) {
      records_.StopAtLine(
          records_.RecordLine(),
          ": a quote is out of place; a field with quotes in it must be quoted whole, its quotes doubled.");
    } else if (csv_get_buffer_size(&parser_) >= kLongestField) {
      records_.StopAtLine(records_.RecordLine(),
                          ": a field is longer than " + std::to_string(kLongestField) + " bytes.");
    } else {
      records_.Stop(kOutOfMemory);
    }
  }

  const char delimiter_;
  TTableRecords records_;
  TSpaceSqueezer squeezer_;
  csv_parser parser_{};
  std::int64_t line_ = 1;  // the physical line being fed
  bool after_cr_ = false;  // the last byte fed was a CR
};

}  // namespace

TTableRead ReadTable(TByteSource& source, TInputFormat format, const TReadOptions& options, std::int32_t max_pairs) {
  TTableParse parse(format, options, max_pairs);
  TTableRead read;
  read.error = parse.Run(source);
  if (!read.error) read.columns = parse.Records().TakeColumns();
  return read;
}

TStudyTableRead ReadStudyTable(TByteSource& source, TInputFormat format, const TReadOptions& options,
                               const TStudyTableRequest& study, std::int32_t max_pairs) {
  TReadOptions table = options;
  table.choice.calc.reset();
  table.choice.calc_needed = false;
  TTableParse parse(format, table, max_pairs, &study);
  TStudyTableRead read;
  read.error = parse.Run(source);
  if (!read.error) read.columns = parse.Records().TakeStudy();
  return read;
}

TTableRead ReadColumns(TByteSource& source, TInputFormat format, const TReadOptions& options, std::int32_t max_pairs) {
  if (format == TInputFormat::Xlsx) {
    TXlsxRead workbook = ReadXlsx(source, options, max_pairs);
    return {std::move(workbook.columns), std::move(workbook.error)};
  }
  if (format != TInputFormat::Pairs) return ReadTable(source, format, options, max_pairs);
  TTableRead read;
  read.error = ReadPairs(source, max_pairs, read.columns.expr, read.columns.calc).error;
  if (read.error) read.columns = {};
  return read;
}

TTableRead ReadColumns(const std::string& path, TInputFormat format, const TReadOptions& options,
                       std::int32_t max_pairs) {
  TOpenedInput opened = OpenInputFile(path, TInputRule::Companion);
  if (!opened.source) return {{}, SystemReadError(opened.error)};
  TTableRead read = ReadColumns(*opened.source, format, options, max_pairs);
  if (const int error_code = opened.source->Close(); error_code != 0 && !read.error) {
    return {{}, SystemReadError(error_code)};
  }
  return read;
}

}  // namespace velmora
