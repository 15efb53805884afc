// The notebook of the main window: a tab widget whose tab bar makes room for captions of
// several lines ("Стандартный\n отчет") and keeps all fifteen captions in view.
#pragma once

#include <QTabBar>
#include <QTabWidget>

namespace tarvena::shell {

class MultiLineTabBar : public QTabBar {
 public:
  using QTabBar::QTabBar;

  // Makes every caption fit into `width` pixels with a smaller font where needed, down to a
  // size that still reads well.
  void fit_to(int width);

 protected:
  QSize tabSizeHint(int index) const override;
};

class Notebook : public QTabWidget {
 public:
  explicit Notebook(QWidget* parent = nullptr);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  MultiLineTabBar* bar_;
};

}  // namespace tarvena::shell
