#include "shell/notebook.h"

#include <QApplication>
#include <QResizeEvent>

#include <algorithm>

namespace tarvena::shell {
namespace {

constexpr qreal kSmallestPoints = 7.0;  // a smaller caption no longer reads well
constexpr qreal kFontStep = 0.5;

}  // namespace

QSize MultiLineTabBar::tabSizeHint(int index) const {
  QSize size = QTabBar::tabSizeHint(index);
  const int lines = static_cast<int>(tabText(index).count(QLatin1Char('\n'))) + 1;
  size.setHeight(std::max(size.height(), fontMetrics().lineSpacing() * lines + 12));
  return size;
}

void MultiLineTabBar::fit_to(int width) {
  QFont font = QApplication::font(this);
  setFont(font);
  while (sizeHint().width() > width && font.pointSizeF() - kFontStep >= kSmallestPoints) {
    font.setPointSizeF(font.pointSizeF() - kFontStep);
    setFont(font);
  }
}

Notebook::Notebook(QWidget* parent) : QTabWidget(parent), bar_(new MultiLineTabBar(this)) {
  setTabBar(bar_);
  bar_->setElideMode(Qt::ElideNone);
  // Scroll arrows hide tabs; should the captions still not fit, the arrows are the way left.
  setUsesScrollButtons(true);
}

void Notebook::resizeEvent(QResizeEvent* event) {
  bar_->fit_to(event->size().width());
  QTabWidget::resizeEvent(event);
}

}  // namespace tarvena::shell
