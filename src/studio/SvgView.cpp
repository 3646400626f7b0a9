// The figure's view: the image Qt SVG drew, scaled to fit until the figure
// is drawn anew at the widget's size.

#include "SvgView.h"

#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>

namespace velmora::studio {

QByteArray SvgForQt(const QByteArray& svg) {
  QByteArray shown = svg;
  shown.replace("<symbol overflow=\"visible\"", "<g").replace("<symbol", "<g").replace("</symbol>", "</g>");
  return shown;
}

QImage RenderSvg(const QByteArray& svg, QSize size) {
  QSvgRenderer renderer(SvgForQt(svg));
  const QSizeF box = renderer.viewBoxF().size();
  if (!renderer.isValid() || box.isEmpty() || size.isEmpty()) return {};
  const double scale = std::min(size.width() / box.width(), size.height() / box.height());
  const QSize pixels = (box * scale).toSize().expandedTo(QSize(1, 1));
  QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
  return image;
}

TSvgView::TSvgView(QWidget* parent) : QWidget(parent) {
  setMinimumSize(240, 240);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TSvgView::SetImage(const QImage& image) {
  image_ = image;
  image_.setDevicePixelRatio(devicePixelRatioF());
  update();
}

QSize TSvgView::PixelSize() const { return size() * devicePixelRatioF(); }

void TSvgView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().base());
  if (image_.isNull()) return;
  const QSizeF shown = image_.deviceIndependentSize().scaled(QSizeF(size()), Qt::KeepAspectRatio);
  const QRectF target(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, image_);
}

void TSvgView::resizeEvent(QResizeEvent*) {
  if (on_resize) on_resize();
}

}  // namespace velmora::studio
