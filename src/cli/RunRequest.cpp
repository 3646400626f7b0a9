// The request's rules of its own: the format a file is read in, when a
// table is read as a study, and the bootstrap's options.

#include "RunRequest.h"

#include "text/Ascii.h"

namespace velmora::cli {

TInputFormat FormatOf(const TRunRequest& request, const std::string& file) {
  if (request.input.format) return *request.input.format;
  if (file == "-") return TInputFormat::Pairs;
  return FormatFromName(file);
}

bool TStudyOptions::Asked() const {
  if (set || calc.size() > 1) return true;
  return calc.size() == 1 && calc.front().find_first_of(",*?[") != std::string::npos;
}

namespace {

char DelimiterOf(const std::optional<std::string>& file, const std::optional<char>& format) {
  if (format) return *format;
  return file && EndsWithIgnoringCase(*file, ".tsv") ? '\t' : ',';
}

}  // namespace

char TStudyOptions::TableDelimiter() const { return DelimiterOf(table_file, table_delimiter); }
char TStudyOptions::WideDelimiter() const { return DelimiterOf(wide_file, table_delimiter); }

TBootstrapOptions TIntervalRequest::Options(bool report) const {
  TBootstrapOptions options;
  if (level) options.level = *level;
  if (resamples) options.resamples = *resamples;
  if (seed) options.seed = *seed;
  if (threads) options.threads = *threads;
  if (method) options.method = *method;
  options.report = report;
  return options;
}

}  // namespace velmora::cli
