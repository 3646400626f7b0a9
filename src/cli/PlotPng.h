#pragma once
// The --plot output: the plot square with the 2-pixel margin that markers at
// the edge of a range reach, as a PNG.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "window/Surface.h"

namespace velmora::cli {

// Client-area pixels x, y = 48..302.
inline constexpr int kPlotLeft = 48;
inline constexpr int kPlotTop = 48;
inline constexpr int kPlotSize = 255;

// The RGB bytes of that rectangle, rows from the top.
std::vector<std::uint8_t> PlotPixels(const TSurface& surface);

// Writes the rectangle to `file_name` as an 8-bit RGB PNG. Returns the failure
// message, or nothing when the file was written.
std::optional<std::string> WritePlotPng(const TSurface& surface, const std::string& file_name);

}  // namespace velmora::cli
