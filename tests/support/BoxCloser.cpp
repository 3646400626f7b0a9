#include "BoxCloser.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace velmora::testing {

TBoxCloser::TBoxCloser(int key) : key_(key) {
  timer_.setInterval(5);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
  timer_.start();
}

TBoxCloser::~TBoxCloser() { timer_.stop(); }

void TBoxCloser::Poll() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (box == nullptr || !box->isVisible()) return;
  QAbstractButton* ok = box->button(QMessageBox::Ok);
  shown_.push_back({box->windowTitle(), box->text(), box->icon(), box->defaultButton() == ok,
                    box->escapeButton() == ok});
  QTest::keyClick(box, static_cast<Qt::Key>(key_));
  if (box->isVisible()) box->done(QMessageBox::Ok);
}

}  // namespace velmora::testing
