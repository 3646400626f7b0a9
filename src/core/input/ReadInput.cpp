#include "input/ReadInput.h"

#include <algorithm>
#include <new>
#include <utility>

#include "input/ByteSource.h"
#include "input/DigestSource.h"
#include "input/InputFile.h"
#include "input/PairsReader.h"
#include "input/ReadError.h"
#include "input/TableReader.h"
#include "input/Utf16Source.h"
#include "input/XlsxReader.h"
#include "numeric/Failure.h"

namespace velmora {

namespace {

// A read error in the companion's words: the system's text for a failed
// read, the window's error box text for a problem of the contents.
std::string ProblemText(const TReadError& error) {
  return error.system_error != 0 ? SystemErrorWords(error.system_error) : ErrorBoxText(error.message);
}

// Why --expr and --calc cannot choose a pairs file's columns: they name
// them by number, 1 or 2.
std::optional<std::string> PairsColumnsProblem(const TReadOptions& options) {
  if (options.choice.id)
    return std::string("--id names an identifier column, but a pairs file holds only its two values.");
  for (const auto& [option, ref] :
       {std::pair{"--expr", options.choice.expr}, std::pair{"--calc", options.choice.calc}}) {
    if (!ref) continue;
    if (ref->number == 0) {
      return std::string(option) + " \"" + ref->name +
             "\" names a column by its header, but a pairs file has none; choose 1 or 2.";
    }
    if (ref->number > 2) {
      return std::string(option) + " " + std::to_string(ref->number) + ": a pairs file has only columns 1 and 2.";
    }
  }
  return std::nullopt;
}

// The columns of a pairs file as --expr and --calc choose them.
void ChoosePairsColumns(const TReadOptions& options, TInputData& data) {
  if (!options.choice.expr || !options.choice.calc) return;
  std::vector<double> columns[2] = {std::move(data.expr), std::move(data.calc)};
  const auto expr = static_cast<std::size_t>(options.choice.expr->number - 1);
  const auto calc = static_cast<std::size_t>(options.choice.calc->number - 1);
  data.expr = expr == calc ? columns[expr] : std::move(columns[expr]);
  data.calc = std::move(columns[calc]);
}

void ReadPairsInput(TByteSource& source, std::int32_t max_pairs, bool keep_lines, TInputData& data) {
  const TPairsRead read = ReadPairs(source, max_pairs, data.expr, data.calc, keep_lines ? &data.lines : nullptr);
  data.count = read.count;
  if (read.error) {
    data.problem = ProblemText(*read.error);
    return;
  }
  const std::size_t n = static_cast<std::size_t>(std::max<std::int32_t>(0, *read.count));
  if (read.held < n) data.held = static_cast<std::int64_t>(read.held);
  data.expr.resize(n);
  data.calc.resize(n);
}

// A table's or a sheet's columns as the input's data.
void TakeColumns(TTableColumns& columns, TInputData& data) {
  data.count = static_cast<std::int32_t>(columns.expr.size());
  data.expr = std::move(columns.expr);
  data.calc = std::move(columns.calc);
  data.expr_column = std::move(columns.expr_name);
  data.calc_column = std::move(columns.calc_name);
  data.skipped = columns.skipped;
  data.lines = std::move(columns.lines);
  data.ids = std::move(columns.ids);
}

void ReadTableInput(TByteSource& source, TInputFormat format, const TReadOptions& options, std::int32_t max_pairs,
                    TInputData& data) {
  TTableRead read = ReadTable(source, format, options, max_pairs);
  if (read.error) {
    data.problem = ProblemText(*read.error);
    return;
  }
  TakeColumns(read.columns, data);
}

void ReadWorkbookInput(TByteSource& source, const TReadOptions& options, std::int32_t max_pairs,
                       const TStudyTableRequest* study, TInputData& data) {
  TXlsxRead read = study ? ReadStudyXlsx(source, options, *study, max_pairs) : ReadXlsx(source, options, max_pairs);
  if (!read.sheet.empty()) data.sheet = read.sheet;
  if (read.error) {
    data.problem = ProblemText(*read.error);
    return;
  }
  if (study) {
    data.study = std::move(read.study);
  } else {
    TakeColumns(read.columns, data);
  }
  data.numbers_as_text = read.numbers_as_text;
}

// The rest of a UTF-16 input after its reader stopped (a pairs file may end
// before the file does), so that a broken unit anywhere refuses the file.
void ReadToTheEnd(TUtf16Source& decoded, TInputData& data) {
  if (data.problem || !decoded.Decoding()) return;
  std::vector<char> buffer(65536);
  std::ptrdiff_t count = 0;
  while ((count = decoded.Read(buffer.data(), buffer.size())) > 0) {
  }
  if (count < 0) data.problem = SystemErrorWords(static_cast<int>(-count));
}

// The size and digest of the whole input, once it was read without a
// problem.
void KeepDigest(TDigestSource& source, TInputData& data) {
  if (const int error_code = source.ReadToTheEnd(); error_code != 0) {
    data.problem = SystemErrorWords(error_code);
    return;
  }
  data.size = source.Size();
  data.sha256 = source.HexDigest();
}

// An input read without a problem: its digest when asked for, then the file
// closed; only then is it loaded.
void FinishRead(TDigestSource& source, TFdSource& file, bool digest, TInputData& data) {
  if (!data.problem && digest) KeepDigest(source, data);
  if (data.problem) return;
  if (const int error_code = file.Close(); error_code != 0) {
    data.problem = SystemErrorWords(error_code);
    return;
  }
  data.loaded = true;
}

}  // namespace

TInputData ReadInput(const std::string& file, TInputFormat format, const TReadOptions& options, std::int32_t max_pairs,
                     const TStudyTableRequest* study, bool digest) {
  TInputData data;
  try {
    if (format == TInputFormat::Pairs) {
      data.problem = UnreadWorkbookHint(file);
      if (data.problem) return data;
    }
    TOpenedInput opened = OpenInputFile(file, TInputRule::Companion);
    if (!opened.source) {
      data.problem = SystemErrorWords(opened.error);
      return data;
    }
    TDigestSource source(*opened.source, digest);
    if (format == TInputFormat::Xlsx) {
      ReadWorkbookInput(source, options, max_pairs, study, data);
      FinishRead(source, *opened.source, digest, data);
      return data;
    }
    // A UTF-16 input with its byte-order mark reads as its text in UTF-8.
    TUtf16Source decoded(source, format == TInputFormat::Pairs ? TLineEnds::LineFeeds : TLineEnds::Table);
    if (format == TInputFormat::Pairs) {
      data.problem = PairsColumnsProblem(options);
      if (data.problem) return data;
      ReadPairsInput(decoded, max_pairs, options.choice.keep_lines, data);
      if (!data.problem) ChoosePairsColumns(options, data);
    } else if (study) {
      TStudyTableRead read = ReadStudyTable(decoded, format, options, *study, max_pairs);
      if (read.error) {
        data.problem = ProblemText(*read.error);
      } else {
        data.study = std::move(read.columns);
      }
    } else {
      ReadTableInput(decoded, format, options, max_pairs, data);
    }
    ReadToTheEnd(decoded, data);
    // A broken UTF-16 unit is said with its line, not as the failed read it
    // gave the reader.
    if (decoded.Problem()) data.problem = ErrorBoxText(decoded.Problem()->message);
    FinishRead(source, *opened.source, digest, data);
  } catch (const std::bad_alloc&) {
    data.problem = ErrorBoxText(kOutOfMemory);
    data.loaded = false;
  }
  return data;
}

}  // namespace velmora
