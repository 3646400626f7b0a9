// The nominal text measure: fixed proportions of the font size, which the
// layout sizes its margins by and its tests measure with.

#include "Figure.h"
#include "FigureMetrics.h"
#include "FigureNumbers.h"

namespace velmora {

namespace {

using namespace layout;

class TNominal final : public TTextMeasure {
 public:
  double Advance(std::string_view text, double size, bool) const override {
    return static_cast<double>(CodePoints(text)) * kCharWidth * size;
  }
};

}  // namespace

const TTextMeasure& NominalMeasure() {
  static const TNominal nominal;
  return nominal;
}

}  // namespace velmora
