#pragma once
// The --figure output's formats, sizes and PDF dates, and what rendering
// gives back: everything about a figure file but the drawing itself.

#include <optional>
#include <string>

namespace velmora {

enum class TFigureFormat { Svg, Pdf, Png };

// The format a file name asks for by its extension (.svg, .pdf, .png, in any
// case); nothing for another name.
std::optional<TFigureFormat> FigureFormatOf(const std::string& file_name);

// 480 × 480 points for SVG and PDF, 1200 × 1200 pixels for PNG.
int DefaultFigureSide(TFigureFormat format);

// The PDF dates: from SOURCE_DATE_EPOCH (whole seconds since 1970, given as
// `epoch`) when it is set and valid, else the start of 1970; ISO 8601 in UTC.
std::string PdfDate(const char* epoch);

// The bytes of the whole file, or the failure message in `problem`.
struct TRendered {
  std::string bytes;
  std::optional<std::string> problem;
};

}  // namespace velmora
