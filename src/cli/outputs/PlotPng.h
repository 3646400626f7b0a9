#pragma once
// The --plot output: the plot square with the 2-pixel margin that markers at
// the edge of a range reach, as a PNG.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "RunRecord.h"
#include "plot/Surface.h"

namespace velmora::cli {

// The window's client area after the plot stages of a run that read its
// data: the cleared square, the frame and the markers up to the first pair
// that cannot be scaled.
TSurface PlotOfRun(const TRunRecord& record);

// Client-area pixels x, y = 48..302.
inline constexpr int kPlotLeft = 48;
inline constexpr int kPlotTop = 48;
inline constexpr int kPlotSize = 255;

// The RGB bytes of that rectangle, rows from the top.
std::vector<std::uint8_t> PlotPixels(const TSurface& surface);

// The rectangle as the bytes of an 8-bit RGB PNG; returns the encoder's
// message when it fails.
std::optional<std::string> PlotPngBytes(const TSurface& surface, std::string& bytes);

// Writes that PNG to `file_name`, replacing the file only once complete.
// Returns the failure as the companion words it (the encoder's message, or
// the system's words for a failed write), or nothing when it was written.
std::optional<std::string> WritePlotPng(const TSurface& surface, const std::string& file_name);

}  // namespace velmora::cli
