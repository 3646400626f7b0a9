#pragma once
// The figure's lengths at the base size, the proportions of its fonts and
// the signs its number texts use: shared by every part of the layout.

#include <cstddef>

namespace velmora::layout {

// Lengths at the base size of 480 units; every one is multiplied by the unit.
inline constexpr double kTitleSize = 13;
inline constexpr double kTickLabelSize = 10;
inline constexpr double kAxisTitleSize = 11.5;
inline constexpr double kLegendSize = 9.5;
inline constexpr double kKeyLabelSize = 9;
inline constexpr double kTickLength = 4;
inline constexpr double kGap = 4;
inline constexpr double kEdge = 8;
inline constexpr double kKeyWidth = 12;
// Of the font size: the height of digits and capitals, the ascent of a line,
// and the advance of an average character (the nominal width).
inline constexpr double kCapHeight = 0.73;
inline constexpr double kAscent = 0.76;
inline constexpr double kCharWidth = 0.62;

inline constexpr std::size_t kMaxLabelLength = 9;  // code points of a fixed number text

inline constexpr const char* kMinus = "\u2212";
inline constexpr const char* kTimes = "\u00D7";

}  // namespace velmora::layout
