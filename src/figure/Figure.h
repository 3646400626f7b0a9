#pragma once
// The parity figure as a pure layout: plot area, the shared axis range, ticks
// and labels, the points or density bins with a colour key, the identity and
// least-squares lines, the legend and the title. Lengths are device units (y
// down); a renderer only draws what this holds.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Above this many pairs the points become a density of square bins.
inline constexpr std::size_t kDensityThreshold = 20000;
// Bins along each axis of the density form.
inline constexpr int kDensityBins = 60;
// The figure's lengths are laid out for this size and scaled to the real one.
inline constexpr double kFigureBaseSize = 480;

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
  double cell_size = 0;
  std::vector<TDensityCell> cells;  // the bins holding at least one pair
  std::int32_t max_count = 0;
  TBox key;                        // the colour bar
  std::vector<TColourStop> stops;  // its colour scale, bottom to top
  std::vector<TTick> key_ticks;    // counts; offset upwards from the bar's bottom
};

// The legend: the run's texts, each split at its "=" into a label column and
// a value column, and the keys of the two lines. It sits in one corner of the
// plot area; `anchor` is that corner of the box. The box and the places of
// its texts and line samples follow from their measured widths.
struct TLegendEntry {
  std::string text;   // the window's text as the companion prints it
  std::string label;  // before the "=", without the padding
  std::string value;  // after the "=", without the padding
};

enum class TCorner { TopLeft, BottomRight };

struct TLegend {
  std::vector<TLegendEntry> entries;
  std::vector<std::string> line_keys;  // identity line, least-squares line
  TCorner corner = TCorner::TopLeft;
  TXY anchor;
  double size = 0;         // font size
  double line_height = 0;  // baseline to baseline
  double padding = 0;      // inside the box
  double column_gap = 0;   // between label and value
  double sample_length = 0;
  TBox box;
  double text_left = 0;           // of the labels and the line samples
  double value_left = 0;          // of the values
  double key_left = 0;            // of the line keys' texts
  std::vector<double> baselines;  // of every line: the entries, then the keys
  std::vector<double> sample_y;   // of each line key's sample
};

struct TFigureStyle {
  TRgb ink{0.1, 0.1, 0.1};
  TRgb point{0.16, 0.40, 0.68};
  double point_alpha = 0.55;
  TRgb least_squares{0.80, 0.18, 0.14};
};

struct TFigure {
  double width = 0, height = 0;
  double unit = 1;             // the scale of every length: 1 at kFigureBaseSize
  TBox plot;                   // square
  long double lo = 0, hi = 0;  // the same range on both axes
  std::vector<TTick> ticks;    // on both axes; offset rightwards / upwards
  double tick_length = 0;
  double frame_width = 0;
  std::vector<TText> texts;  // title, axis titles, tick and key labels
  TSegment identity;
  std::optional<TSegment> least_squares;  // clipped to the plot area
  std::vector<double> dash;               // of the least-squares line
  double line_width = 0;
  std::vector<TXY> points;  // one per pair, below the density threshold
  double point_radius = 0;
  std::optional<TDensity> density;
  TLegend legend;
  TFigureStyle style;
};

struct TFigureInput {
  std::span<const double> expr, calc;
  std::string title;
  std::string expr_title = "expr";
  std::string calc_title = "calc";
  // The window's texts of the run in the companion's order (the count and
  // the results that ran), then the report's RMSE of the columns, if any.
  std::vector<std::string> legend;
  std::optional<double> rmse;
  double width = kFigureBaseSize, height = kFigureBaseSize;
  char separator = '.';
};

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
// with 4 decimals and its separator, as the report prints it.
std::vector<std::string> LegendTexts(const TFigureInput& input);

// The title for an input named `file` as given: its last path component;
// "-" is standard input. Bytes that are not UTF-8 become U+FFFD.
std::string FigureTitle(const std::string& file);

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
TFigure LayoutFigure(const TFigureInput& input, const TTextMeasure& measure);

}  // namespace velmora
