// The figure's view: a white page with the figure scaled to fit.

#include "SvgView.h"

#include <QPainter>

namespace velmora::studio {

TSvgView::TSvgView(QWidget* parent) : QWidget(parent) {
  setMinimumSize(240, 240);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QByteArray SvgForQt(const QByteArray& svg) {
  QByteArray shown = svg;
  shown.replace("<symbol overflow=\"visible\"", "<g").replace("<symbol", "<g").replace("</symbol>", "</g>");
  return shown;
}

void TSvgView::SetSvg(const QByteArray& svg) {
  if (svg.isEmpty()) {
    renderer_.load(QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"/>"));
  } else {
    renderer_.load(SvgForQt(svg));
  }
  update();
}

void TSvgView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().base());
  if (!renderer_.isValid()) return;
  const QSizeF size = renderer_.viewBoxF().size();
  if (size.isEmpty()) return;
  const double scale = std::min(width() / size.width(), height() / size.height());
  const QSizeF shown = size * scale;
  const QRectF target(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
  painter.fillRect(target, Qt::white);
  renderer_.render(&painter, target);
}

}  // namespace velmora::studio
