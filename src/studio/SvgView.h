#pragma once
// A figure's SVG drawn by Qt SVG into an image off the interface thread (a
// figure of many points takes longer to parse and draw than the interface
// may wait), shown as large as the widget allows at the figure's own
// proportions, centred.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QWidget>
#include <functional>

namespace velmora::studio {

// The SVG as Qt SVG draws it: the renderer's glyphs are <symbol>s, which
// Qt SVG does not draw through <use>; as groups in the definitions they are.
// For the view alone: the exported bytes are the renderer's.
QByteArray SvgForQt(const QByteArray& svg);

// `svg` drawn by Qt SVG on white, as large as fits `size` at its own
// proportions; a null image when it cannot be read. Safe on any thread.
QImage RenderSvg(const QByteArray& svg, QSize size);

class TSvgView : public QWidget {
 public:
  explicit TSvgView(QWidget* parent = nullptr);

  // Shows `image` (from RenderSvg); a null image shows nothing.
  void SetImage(const QImage& image);
  bool Showing() const { return !image_.isNull(); }
  // The image size that fills the widget on its screen.
  QSize PixelSize() const;
  // Called when the widget's size changed, to draw the figure anew.
  std::function<void()> on_resize;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QImage image_;
};

}  // namespace velmora::studio
