#pragma once
// A figure's SVG drawn by Qt SVG, as large as the widget allows at the
// figure's own proportions, centred.

#include <QByteArray>
#include <QSvgRenderer>
#include <QWidget>

namespace velmora::studio {

// The SVG as Qt SVG draws it: the renderer's glyphs are <symbol>s, which
// Qt SVG does not draw through <use>; as groups in the definitions they are.
// For the view alone: the exported bytes are the renderer's.
QByteArray SvgForQt(const QByteArray& svg);

class TSvgView : public QWidget {
 public:
  explicit TSvgView(QWidget* parent = nullptr);

  // Shows `svg` (as the figure library writes it); empty bytes show nothing.
  void SetSvg(const QByteArray& svg);
  bool Showing() const { return renderer_.isValid(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QSvgRenderer renderer_;
};

}  // namespace velmora::studio
