#pragma once
// The validation page: one self-contained HTML document (no script, nothing
// fetched) that opens on a summary of every model on every set and the best
// model per test set; then per input the models compared, each model on each
// set in a <details> section (values, report, criteria, largest errors), the
// figures; definitions, references and the provenance of every number. A pure
// function of the page's value, shared by the companion and the Python
// module.

#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/Agreement.h"
#include "report/Report.h"
#include "study/CrossValidation.h"

namespace velmora::present {

// An interval of one value, once resampling gives one: its bounds, the
// level, and the share of resamples in which the value was defined.
struct TPageInterval {
  double low = 0, high = 0;
  double level = 0.95;
  std::optional<double> share;
};

// A value with an interval from a formula (Fisher's z, Lin's, Bland and
// Altman's), by the value's name ("r", "ccc_lin", "bias", ...).
struct TPageAnalytic {
  std::string name;
  std::optional<double> value;
  std::optional<TPageInterval> interval;
};

// One of a cell's largest errors: the row's line (0 when it has none) and
// id, its values and its residual calc − expr; `row` counts the records
// from 1.
struct TPageError {
  std::int64_t row = 0;
  std::int64_t line = 0;
  std::optional<std::string> id;
  double expr = 0, calc = 0, residual = 0;
};

// One model on one set (or on all rows).
struct TPageCell {
  std::string model;
  std::optional<std::string> set;
  std::optional<std::string> role;  // "training" or "test"
  std::int64_t skipped = 0;         // rows of the set without both values
  TAgreement agreement;
  std::optional<TReport> report;
  std::optional<std::int64_t> max_error_line;
  std::optional<std::string> max_error_id;
  // Intervals by the value's name ("r2", "ccc", "rmse", ...), when asked for.
  std::map<std::string, TPageInterval> intervals;
  // The share of resamples in which each criterion holds, by its name
  // ("golbraikh_tropsha", "r0_2_difference", "rm2", "ccc", "q2").
  std::map<std::string, double> criterion_shares;
  std::vector<TPageAnalytic> analytic;
  // A test cell's rows with the largest |calc − expr|, largest first.
  std::vector<TPageError> largest_errors;
  // A training cell's cross-validated values, with --cv.
  std::optional<TCrossValidated> cv;
  // The parity figure as the renderer wrote it (SVG), or why there is none.
  std::optional<std::string> figure_svg;
  std::optional<std::string> figure_problem;
};

// A model compared with the first on one set: the difference of a value
// (model − first) with its interval, and the share of resamples in which
// the model is the better one.
struct TPageComparison {
  std::optional<std::string> set;
  std::string first, second;  // models
  std::string value;          // its name
  std::optional<double> difference;
  std::optional<TPageInterval> interval;
  std::optional<double> better;
};

// Where an input's numbers come from.
struct TPageSource {
  std::string name;  // as the user named it
  std::optional<std::uint64_t> size;
  std::optional<std::string> sha256;  // lowercase hexadecimal
  std::string format;                 // "pairs", "csv", ...
  std::optional<std::string> sheet;
  std::vector<std::pair<std::string, std::string>> columns;  // role, name
  std::vector<std::string> notes;                            // rows skipped and why, values read as numbers, ...
};

// The model best on a test set on RMSE (lowest) and on CCC (highest), with
// the share of resamples in which it is best, once resampled.
struct TPageBest {
  std::optional<std::string> set;
  std::string rmse_model, ccc_model;
  std::optional<double> rmse_share, ccc_share;
};

struct TPageInput {
  TPageSource source;
  std::vector<TPageCell> cells;  // by model, then by set
  std::vector<TPageComparison> comparisons;
  std::vector<TPageBest> best;  // by test set
  // The figure of every model on every set (SVG), drawn in place of the
  // cells' own.
  std::optional<std::string> figure_svg;
  std::optional<std::string> problem;  // why the input gave no values
};

struct TPage {
  std::string title;
  std::vector<TPageInput> inputs;
  std::optional<TPageSource> training;
  std::vector<std::string> command;  // every argument as given
  std::string version;
  std::string date;      // ISO 8601 in UTC
  char separator = '.';  // of the numbers' texts
};

// The page's HTML (UTF-8).
std::string HtmlPage(const TPage& page);

// One cell as a fragment for another page (a notebook's output): its tables
// and figure in a <div> with a style scoped to it, figure ids under
// `id_prefix` (unique on that page), the sources linked by their DOIs.
std::string HtmlFragment(const TPageCell& cell, char separator, std::string_view id_prefix);

// The page's date: SOURCE_DATE_EPOCH (whole seconds since 1970, given as
// `epoch`) when it is set and valid, so that the same input gives the same
// bytes; else `now`. ISO 8601 in UTC, "2026-12-17T15:04:05Z".
std::string PageDate(const char* epoch, std::time_t now);

}  // namespace velmora::present
