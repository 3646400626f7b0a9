#pragma once
// Inline SVG for an HTML page: the ids a renderer writes (glyph0-1, clip1,
// surface5, ...) are unique within one file only, so every id of a figure
// and every reference to it gets the figure's own prefix, and two figures on
// one page never draw each other's glyphs.

#include <string>
#include <string_view>

namespace velmora::present {

// `svg` (an SVG document, its XML declaration dropped) with each id="X"
// defined in it renamed to id="PREFIX-X", and each reference to such an id
// (href="#X", xlink:href="#X", url(#X)) renamed with it. References to ids
// the document does not define stay as they are.
std::string PrefixSvgIds(std::string_view svg, std::string_view prefix);

// The same document ready to be placed in a page: its repeated shapes drawn
// once (ShareRepeatedShapes), ids prefixed, the XML declaration dropped, the <svg> element given role="img", a <title>
// and a <desc> (escaped here) and an aria-labelledby naming both.
std::string InlineSvg(std::string_view svg, std::string_view prefix, std::string_view title, std::string_view desc);

}  // namespace velmora::present
