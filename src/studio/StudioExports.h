#pragma once
// What the studio writes when asked: the page, the figure and the long
// table of a run, each the companion's bytes for the same options; the
// cells of a table as tab-separated text; and the rule that no export
// replaces an input.

#include <optional>
#include <string>
#include <vector>

#include "Figure.h"
#include "FigureComposition.h"
#include "StudioRun.h"

namespace velmora::studio {

// The bytes of an export, or why there are none (the companion's words).
struct TExport {
  std::string bytes;
  std::optional<std::string> problem;
};

// How the figure is drawn: its kind and the set whose statistics and lines
// it shows (as --figure-set names it; none for the companion's default).
struct TFigureChoice {
  TFigureKind kind = TFigureKind::Parity;
  std::optional<std::string> set;
};

// "parity", "residuals", "bland-altman": as --figure-kind names a kind.
const char* FigureKindName(TFigureKind kind);

// The companion's arguments that write the figure `target` of `run` as
// FigureOf does: its read arguments, --figure, --figure-kind and
// --figure-set, then the file.
std::vector<std::string> CompanionFigureArguments(const TStudioRun& run, const TFigureChoice& figure,
                                                  const std::string& target);
// The same for the page `target`.
std::vector<std::string> CompanionPageArguments(const TStudioRun& run, const std::string& target);

// The figure of every model on every set in `format`.
TExport FigureOf(const TStudioRun& run, const TFigureChoice& figure, TFigureFormat format);

// The validation page; its provenance is the companion's command that
// writes the same page to `target`.
TExport PageOf(const TStudioRun& run, const std::string& target);

// The long table as CSV, as --report --table FILE.csv writes it.
TExport LongTableOf(const TStudioRun& run);

// Rows of cells as tab-separated lines a spreadsheet pastes into cells: a
// tab, a line end or a quote inside a cell is quoted, quotes doubled.
std::string TabSeparated(const std::vector<std::vector<std::string>>& rows);

// Writes `bytes` to `target` (replaced only once complete), unless
// `target` is the run's input; the problem in the companion's words.
std::optional<std::string> WriteExport(const TStudioRun& run, const std::string& target, const std::string& bytes);

}  // namespace velmora::studio
