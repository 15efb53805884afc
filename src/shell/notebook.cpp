#include "shell/notebook.h"

#include <algorithm>

namespace tarvena::shell {

QSize MultiLineTabBar::tabSizeHint(int index) const {
  QSize size = QTabBar::tabSizeHint(index);
  const int lines = static_cast<int>(tabText(index).count(QLatin1Char('\n'))) + 1;
  size.setHeight(std::max(size.height(), fontMetrics().lineSpacing() * lines + 12));
  return size;
}

Notebook::Notebook(QWidget* parent) : QTabWidget(parent) {
  setTabBar(new MultiLineTabBar(this));
  tabBar()->setElideMode(Qt::ElideNone);
  setUsesScrollButtons(true);
}

}  // namespace tarvena::shell
