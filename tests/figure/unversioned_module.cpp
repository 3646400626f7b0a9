// A figure module from before the version check: the render entry alone. It
// writes a mark instead of a figure, so that a test sees it was never called.

#include <string>

#include "FigureFormat.h"

extern "C" [[gnu::visibility("default")]] void VelmoraRenderFigure(const void*, int, const std::string*,
                                                                   velmora::TRendered* rendered) {
  rendered->bytes = "drawn by a module of no version";
}
