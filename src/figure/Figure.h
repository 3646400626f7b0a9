#pragma once
// The publication figure as a pure layout: one panel per model in a grid,
// each with its plot area, axis ranges (shared by every panel), ticks and
// labels, the points of each set or density bins with a colour key, the
// reference lines of its kind (parity, residuals, Bland-Altman, Williams),
// the legend and the title. Lengths are device units (y down); a renderer only draws
// what this holds.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "exact/ExactStatistics.h"

namespace velmora {

// Above this many pairs the points become a density of square bins.
inline constexpr std::size_t kDensityThreshold = 20000;
// Bins along each axis of the density form.
inline constexpr int kDensityBins = 60;
// The figure's lengths are laid out for this size and scaled to the real one.
inline constexpr double kFigureBaseSize = 480;
// Width over height of a residual or Bland-Altman panel at its default size,
// whose axes are not on one range; a parity panel is square.
inline constexpr double kWidePanelAspect = 1.5;

struct TXY {
  double x = 0;
  double y = 0;
  bool operator==(const TXY&) const = default;
};

struct TBox {
  double left = 0, top = 0, width = 0, height = 0;
  double Right() const { return left + width; }
  double Bottom() const { return top + height; }
};

struct TSegment {
  TXY from, to;
};

struct TRgb {
  double r = 0, g = 0, b = 0;
  bool operator==(const TRgb&) const = default;
};

enum class TAlign { Left, Center, Right };

// A text on one line; `at` is on its baseline (for a vertical text, read
// bottom to top, on its baseline after the turn), `align` says which end of
// the text or its middle lies there; `advance` is its measured width.
struct TText {
  std::string text;
  TXY at;
  double size = 0;
  TAlign align = TAlign::Left;
  bool vertical = false;
  bool bold = false;
  double advance = 0;
  // When positive, a text wider than this is shortened in its middle with
  // an ellipsis, so that both its ends stay readable.
  double max_width = 0;
};

// One nice tick: its value as q·10^e (exact), its text and its distance from
// the start of the axis in device units.
struct TTick {
  std::int64_t q = 0;
  int e = 0;
  std::string label;
  double offset = 0;
};

struct TDensityCell {
  TBox box;
  std::int32_t count = 0;
  TRgb colour;
};

struct TColourStop {
  double offset = 0;  // 0 at the bottom of the key, 1 at its top
  TRgb colour;
};

struct TDensity {
  double cell_size = 0;             // the bins' width; their height is the plot's over the bins
  std::vector<TDensityCell> cells;  // the bins holding at least one pair
  std::int32_t max_count = 0;
  TBox key;                        // the colour bar
  std::vector<TColourStop> stops;  // its colour scale, bottom to top
  std::vector<TTick> key_ticks;    // counts; offset upwards from the bar's bottom
};

// The legend: a key per set (its marker, name and n), the statistics, each
// split at its "=" into a label column and a value column, and the keys of
// the two lines. It sits in the corner of the plot area that holds the
// fewest points, or right of the plot when every corner holds some;
// `anchor` is that corner of the box (its top left when outside). The box
// and the places of its texts and samples follow from their measured widths.
struct TLegendEntry {
  std::string text;   // the text as given ("R² = 0.8071")
  std::string label;  // before the "=", without the padding
  std::string value;  // after the "=", without the padding
};

enum class TCorner { TopLeft, BottomRight, TopRight, BottomLeft, Outside };

struct TLegend {
  std::vector<std::string> series_keys;  // one per set, drawn with its marker
  std::vector<TLegendEntry> entries;
  std::vector<std::string> line_keys;  // the solid line, the dashed line(s), the bands
  TCorner corner = TCorner::TopLeft;
  TXY anchor;
  double size = 0;         // font size
  double line_height = 0;  // baseline to baseline
  double padding = 0;      // inside the box
  double column_gap = 0;   // between label and value
  double sample_length = 0;
  TBox box;
  double text_left = 0;   // of the labels and the line samples
  double value_left = 0;  // of the values
  double key_left = 0;    // of the line keys' texts
  // Of every line: the set keys, the entries, then the line keys.
  std::vector<double> baselines;
  std::vector<double> marker_y;  // of each set key's marker
  std::vector<double> sample_y;  // of each line key's sample
};

enum class TMarker { Circle, Triangle, Square, Diamond };

// How one set's points are drawn.
struct TSeriesStyle {
  std::string name;
  TRgb colour;
  TMarker marker = TMarker::Circle;
};

struct TFigureStyle {
  TRgb ink{0.1, 0.1, 0.1};
  TRgb point{0.16, 0.40, 0.68};
  double point_alpha = 0.55;
  double set_alpha = 0.8;  // of the sets' colours, which must stay apart
  TRgb least_squares{0.80, 0.18, 0.14};
  // The colour of the lines and bands computed from the pairs when they
  // belong to one set among others drawn: that set's. None: the ink's for
  // the solid line, the least-squares colour for the dashed ones.
  std::optional<TRgb> statistics;
};

// What a panel plots: calc against expr, the residual calc - expr against
// calc, the difference calc - expr against the mean of the two, or (a
// Williams plot) each row's standardised residual against its leverage.
enum class TFigureKind { Parity, Residuals, BlandAltman, Williams };

// At most this many rows of a Williams plot are labelled with their id.
inline constexpr std::size_t kMaxWilliamsLabels = 12;

// One panel; a figure of one model is a page of one panel.
struct TFigure {
  double width = 0, height = 0;  // of the whole page
  double unit = 1;               // the scale of every length: 1 at kFigureBaseSize
  TFigureKind kind = TFigureKind::Parity;
  TBox plot;                       // square in a parity plot, else as wide as the panel allows
  long double lo = 0, hi = 0;      // the horizontal range
  std::vector<TTick> ticks;        // of the horizontal axis; offset rightwards
  long double y_lo = 0, y_hi = 0;  // the vertical range (a parity plot's is lo, hi)
  std::vector<TTick> y_ticks;      // offset upwards
  double tick_length = 0;
  double frame_width = 0;
  std::vector<TText> texts;  // title, axis titles, tick and key labels
  // The solid reference line: identity, zero residual or the mean difference.
  TSegment identity;
  // The dashed lines: the least-squares line of a parity plot, else the
  // lines at ±2 standard deviations or the limits of agreement. Clipped to
  // the plot area.
  std::optional<TSegment> least_squares;
  std::vector<TSegment> limits;
  // The confidence intervals of the lines' heights as bands across the plot
  // (a Bland-Altman plot's mean difference and limits, when asked for).
  std::vector<TBox> bands;
  std::vector<double> dash;  // of the dashed lines
  double line_width = 0;
  std::vector<TXY> points;  // one per pair, below the density threshold
  // The set of each point (an index into `series`); empty when one set.
  std::vector<std::uint8_t> point_series;
  std::vector<TSeriesStyle> series;  // empty: the style's point colour, circles
  double point_radius = 0;
  std::optional<TDensity> density;
  // The ids of a Williams plot's rows outside its limits, beside their
  // points, none over another or the legend.
  std::vector<TText> labels;
  TLegend legend;
  TFigureStyle style;
};

// The panels of a figure in their grid, and the texts of the page (its
// title when there are several panels). When the grid has a cell without a
// panel, the keys of the lines, the same in every panel, are drawn there
// once: `key` holds that legend (with the first panel's style and unit) and
// the panels' legends leave them out.
struct TFigurePage {
  double width = 0, height = 0;
  std::vector<TText> texts;
  std::vector<TFigure> panels;
  std::optional<TFigure> key;
};

// One set's pairs, drawn in a colour and marker of its own. In a Williams
// plot `expr` holds each row's leverage, `calc` its standardised residual
// and `ids` its id (empty: not labelled).
struct TFigureSeries {
  std::string name;  // the set's name
  std::span<const double> expr, calc;
  std::span<const std::string> ids{};
};

// One model: its title, its sets and the statistics of its legend (texts
// and RMSE as in TFigureInput).
struct TFigurePanelInput {
  std::string title;
  std::string calc_title;  // the vertical axis's name, if not the input's
  std::vector<TFigureSeries> series;
  // The set the statistics describe, and the series the lines and bands are
  // computed from: the one of that name, else every series. The legend names
  // it when there are sets.
  std::string statistics_of;
  std::vector<std::string> legend;
  std::optional<double> rmse;
  // Of a Bland-Altman plot: the intervals of the mean difference and of the
  // two limits of agreement, drawn as bands, and their level (0.95).
  std::vector<std::pair<double, double>> bands;
  double band_level = 0;
  // Of a Williams plot: the warning leverage h* (none where the leverage
  // domain does not apply) and the limit of |standardised residual|.
  std::optional<double> warning_leverage;
  double outlier_limit = 3;
};

// The series a panel's lines and bands are computed from: the one named by
// its statistics_of, else all of them.
std::span<const TFigureSeries> StatisticsSeries(const TFigurePanelInput& panel);

struct TFigureInput {
  std::span<const double> expr, calc;
  std::string title;
  std::string expr_title = "expr";
  std::string calc_title = "calc";
  // The legend's statistics, each "label = value" (StatisticsLegend), then
  // the RMSE of the columns, if any.
  std::vector<std::string> legend;
  std::optional<double> rmse;
  double width = kFigureBaseSize, height = kFigureBaseSize;
  char separator = '.';
  TFigureKind kind = TFigureKind::Parity;
  // Models and sets: when any are given they replace expr, calc, legend and
  // rmse; one panel per model, `title` above them all when more than one.
  std::vector<TFigurePanelInput> panels;
  // Of a Bland-Altman plot of one model: as in TFigurePanelInput.
  std::vector<std::pair<double, double>> bands;
  double band_level = 0;
};

// The rows and columns of the grid of `panels` panels at the default size:
// the grid with the fewest empty cells among those with at least as many
// columns as rows and at most twice as many plus one (3 panels side by
// side, 4 in two rows of two, 5 in two rows of three), the squarer on a tie.
struct TGrid {
  int columns = 1, rows = 1;
  bool operator==(const TGrid&) const = default;
};
TGrid GridOf(std::size_t panels);

// The grid that gives `panels` panels of `kind` the largest size on a page
// of `width` by `height` (below a title strip): the width of the largest
// panel of the kind's shape (square, or kWidePanelAspect wide) that fits a
// cell. On a tie the fewer empty cells, then the fewer rows. At the size
// DefaultFigureExtent gives it is GridOf's.
TGrid GridFor(std::size_t panels, double width, double height, TFigureKind kind);

// The default width and height of a figure of `panels` panels of `kind`,
// each `side` high in GridOf's grid: square panels, else kWidePanelAspect
// times as wide.
std::pair<int, int> DefaultFigureExtent(std::size_t panels, TFigureKind kind, int side);

// A legend number: 4 decimals unless those show fewer than 2 significant
// digits, then 4 significant digits (with ×10ⁿ below 10⁻⁴); a true minus
// sign; "0" for zero.
std::string LegendNumber(double value, char separator);

// The legend's lines of the statistics that are defined: n (when given),
// R², CCC, IIC and ⟨r²ₘ⟩ by LegendNumber.
std::vector<std::string> StatisticsLegend(std::optional<std::int64_t> n, std::optional<double> r2,
                                          std::optional<double> ccc, std::optional<double> iic,
                                          std::optional<double> rm2, char separator);
// The same of a run's exact values.
std::vector<std::string> StatisticsLegend(std::optional<std::int64_t> n, const TExactValues& exact, char separator);

// The nice ticks inside [lo, hi]: a step of 1, 2 or 5 times a power of ten,
// the largest one that gives 4 to 8 ticks, else the one whose count comes
// nearest to that (the larger on a tie). Labels have as many decimals as the
// step, `separator` and a true minus sign; a scientific form (2×10⁶) when the
// step is below 10⁻⁴ or at least 10⁶. When a label would exceed 9 characters
// and the ticks differ only in their last digits (a range far from zero for
// its width), the labels show the value less a round offset, and `offset`
// receives what the axis title adds ("− 10000000"); otherwise the scientific
// form. Offsets are fractions of the range (0 at lo, 1 at hi). None when the
// range is empty or not finite.
std::vector<TTick> NiceTicks(long double lo, long double hi, char separator, std::string* offset = nullptr);

// The texts of the legend: the input's texts, then "RMSE = " and its RMSE
// by LegendNumber.
std::vector<std::string> LegendTexts(const TFigureInput& input);

// The title for an input named `file` as given: its last path component;
// "-" is standard input.
std::string FigureTitle(const std::string& file);

// A name as the figure draws it: bytes that are not UTF-8 become U+FFFD and
// control characters an escape (\x09 for a tab), which every font can draw,
// so that no name shows empty boxes or moves the text.
std::string DrawnName(std::string_view name);

// How wide a text is drawn: its advance on one line at font size `size`, in
// device units. The renderer measures with the fonts it draws with.
class TTextMeasure {
 public:
  virtual double Advance(std::string_view text, double size, bool bold) const = 0;

 protected:
  ~TTextMeasure() = default;
};

// The nominal width, from fixed proportions of the font size: 0.62 of it per
// character. The layout sizes its margins, spaces the horizontal tick labels
// and chooses the legend's corner by it, so that the plot area does not
// depend on the fonts; the layout's tests measure with it too.
const TTextMeasure& NominalMeasure();

// The figure, every drawn text measured once with `measure`.
TFigurePage LayoutFigurePage(const TFigureInput& input, const TTextMeasure& measure);

// The first panel of the figure: the whole figure of one model.
TFigure LayoutFigure(const TFigureInput& input, const TTextMeasure& measure);

}  // namespace velmora
