#pragma once
// What one velmora-stats command asks for, as plain data grouped by feature:
// the files, how to read them, which outputs to write, the report. The
// options fill it; the run loop reads only this.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "DomainRequest.h"
#include "Figure.h"
#include "FigureComposition.h"
#include "input/ReadInput.h"
#include "input/ReadOptions.h"
#include "input/TableFormat.h"
#include "resample/Intervals.h"

namespace velmora::cli {

inline constexpr const char* kDefaultFile = "ExprCalc.txt";
// The name of standard input as a FILE, and of standard output as --table's.
inline constexpr const char* kStandardStream = "-";

// The figure's width and height: points for SVG and PDF, pixels for PNG.
struct TFigureSize {
  int width = 0;
  int height = 0;
  bool operator==(const TFigureSize&) const = default;
};

// How every file is read.
struct TInputRequest {
  std::optional<TInputFormat> format;         // --format; else from each name
  TReadOptions table;                         // --expr, --calc, --delimiter, --decimal-comma, --no-header
  std::int32_t max_pairs = kDefaultMaxPairs;  // --max-pairs
};

// A study table: several models (--calc more than once, a list or a
// pattern) and the set column.
struct TStudyOptions {
  std::vector<std::string> calc;  // every --calc value, in order
  std::optional<TColumnRef> set;  // --set COL
  std::vector<std::string> cv;    // every --cv value, in order
  // --train-labels, --test-labels: replace the default lists (folded).
  std::optional<std::vector<std::string>> train_labels, test_labels;
  std::optional<std::string> table_file;  // --table FILE (.csv or .tsv, or "-": standard output)
  std::optional<char> table_delimiter;    // --table-format csv or tsv: ',' or '\t'
  std::optional<std::string> wide_file;   // --table-wide FILE (.csv or .tsv, or "-": standard output)

  // Whether --table or --table-wide writes standard output in place of the texts.
  bool TableToStandardOutput() const { return table_file == kStandardStream || wide_file == kStandardStream; }
  // The delimiter of the --table (--table-wide) output: --table-format's,
  // else a tab for a name ending in .tsv and a comma for any other.
  char TableDelimiter() const;
  char WideDelimiter() const;

  // Whether a table is read as a study: a set column, more than one --calc,
  // or a --calc value that may be a list or a pattern.
  bool Asked() const;
};

// What is written besides the texts; the files are for a run of one FILE.
struct TOutputRequest {
  bool json = false;                              // --json: JSON lines instead of the texts
  std::optional<std::string> plot_file;           // --plot PNG
  std::optional<std::string> save_as_file;        // --save-as FILE
  std::optional<std::string> save_as_exact_file;  // --save-as-exact FILE
  std::optional<std::string> figure_file;         // --figure FILE (.svg, .pdf or .png)
  std::optional<TFigureSize> figure_size;         // --figure-size W[xH]
  std::optional<std::string> html_file;           // --html FILE: one page for every input
  TFigureKind figure_kind = TFigureKind::Parity;  // --figure-kind K
  std::optional<std::string> figure_set;          // --figure-set LABEL: the set of its lines
  // --title, --expr-title, --calc-title TEXT: the figure's title and axes' names.
  std::optional<std::string> figure_title, figure_expr_title, figure_calc_title;
};

// The external-validation report.
struct TReportRequest {
  bool enabled = false;                   // --report
  std::optional<std::string> train_file;  // --train FILE
};

// Confidence intervals: the bootstrap's options as given, the rest at
// their defaults.
struct TIntervalRequest {
  bool enabled = false;                   // --ci
  std::optional<double> level;            // --ci-level L
  std::optional<std::int64_t> resamples;  // --resamples B
  std::optional<std::uint64_t> seed;      // --seed N
  std::optional<unsigned> threads;        // --threads N
  std::optional<TIntervalMethod> method;  // --ci-method M

  // The options of the bootstrap, with or without the report's values.
  TBootstrapOptions Options(bool report) const;
};

struct TRunRequest {
  std::vector<std::string> files;  // never empty: the default file when none is given
  TInputRequest input;
  TOutputRequest outputs;
  TReportRequest report;
  TStudyOptions study;
  TIntervalRequest intervals;
  TDomainRequest domain;
  char separator = '.';  // of the texts: the locale's, set where the program starts
  // The command's arguments as given (after the program's name), for the
  // page's provenance; empty when the request was made otherwise.
  std::vector<std::string> arguments;

  // Whether the texts are written: not when --json or --table - takes
  // standard output.
  bool TextsShown() const {
    return !outputs.json && !study.TableToStandardOutput() && domain.residuals_file != kStandardStream;
  }
};

// The format `file` is read in: --format, else the one its name implies
// ("-" is the pairs format).
TInputFormat FormatOf(const TRunRequest& request, const std::string& file);

}  // namespace velmora::cli
