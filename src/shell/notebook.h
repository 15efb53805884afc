// The notebook of the main window: a tab widget whose tab bar makes room for captions of
// several lines ("Стандартный\n отчет").
#pragma once

#include <QTabBar>
#include <QTabWidget>

namespace tarvena::shell {

class MultiLineTabBar : public QTabBar {
 public:
  using QTabBar::QTabBar;

 protected:
  QSize tabSizeHint(int index) const override;
};

class Notebook : public QTabWidget {
 public:
  explicit Notebook(QWidget* parent = nullptr);
};

}  // namespace tarvena::shell
