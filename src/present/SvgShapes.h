#pragma once
// Repeated shapes of a figure drawn once: a renderer writes each marker of a
// scatter plot as a path of its own, the same outline at another place, which
// makes most of a page's bytes. The page defines each such outline once and
// places it with <use>.

#include <string>
#include <string_view>

namespace velmora::present {

// `svg` with each path of the form <path style="S" d="D"/> outside
// definitions (defs, clipPath, mask, pattern, symbol) whose style and outline
// relative to its first point recur replaced by <use href="#shapeN"
// x="X" y="Y"/>, X and Y that point as written, the outline defined once in
// <defs> with coordinates relative to it (to 0.0001, a 2000th of a pixel at
// the usual scales). Paths of other forms (commands other than M, L, C and
// Z, numbers with more than 6 decimals or an exponent) stay as they are, and
// so does a document that already defines an id beginning "shape".
std::string ShareRepeatedShapes(std::string_view svg);

}  // namespace velmora::present
