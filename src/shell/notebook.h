// The notebook of the main window: the fifteen tab captions as rows of buttons above the
// page, as many rows as the window's width needs, so that every caption is always in view
// (a single tab bar cut the last captions on a 1366 × 768 screen). The pages are held by
// a tab widget whose own bar is hidden.
#pragma once

#include <QTabWidget>

#include <vector>

class QButtonGroup;
class QGridLayout;
class QToolButton;

namespace tarvena::shell {

class CaptionRows : public QWidget {
 public:
  explicit CaptionRows(QTabWidget& tabs, QWidget* parent = nullptr);

  // Adds the caption of the tab just added to the tab widget.
  void add(const QString& caption);
  QToolButton* button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }
  int columns() const { return columns_; }
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void lay_out(int width);
  int cell_width() const;

  QTabWidget& tabs_;
  QGridLayout* grid_;
  QButtonGroup* group_;
  std::vector<QToolButton*> buttons_;
  int columns_ = 0;
};

class Notebook : public QTabWidget {
 public:
  explicit Notebook(QWidget* parent = nullptr);

  // Adds a page with its caption in the caption rows.
  int add_page(QWidget* page, const QString& caption);
  // The caption rows; the window places them above the notebook.
  CaptionRows* captions() const { return captions_; }

 private:
  CaptionRows* captions_;
};

}  // namespace tarvena::shell
