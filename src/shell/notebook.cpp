#include "shell/notebook.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QResizeEvent>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>

namespace tarvena::shell {
namespace {

constexpr int kSpacing = 2;

}  // namespace

CaptionRows::CaptionRows(QTabWidget& tabs, QWidget* parent)
    : QWidget(parent), tabs_(tabs), grid_(new QGridLayout(this)), group_(new QButtonGroup(this)) {
  setObjectName(QStringLiteral("captions"));
  grid_->setContentsMargins(kSpacing, kSpacing, kSpacing, kSpacing);
  grid_->setSpacing(kSpacing);
  group_->setExclusive(true);
  connect(group_, &QButtonGroup::idClicked, &tabs_, &QTabWidget::setCurrentIndex);
  connect(&tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    if (index >= 0 && index < static_cast<int>(buttons_.size())) buttons_[static_cast<std::size_t>(index)]->setChecked(true);
  });
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void CaptionRows::add(const QString& caption) {
  auto* button = new QToolButton(this);
  button->setText(caption);
  button->setCheckable(true);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  group_->addButton(button, static_cast<int>(buttons_.size()));
  buttons_.push_back(button);
  if (tabs_.currentIndex() == static_cast<int>(buttons_.size()) - 1) button->setChecked(true);
  columns_ = 0;  // laid out again with the new caption
  lay_out(width());
}

// The width every caption button gets: that of the widest caption.
int CaptionRows::cell_width() const {
  int widest = 0;
  for (const QToolButton* button : buttons_) widest = std::max(widest, button->sizeHint().width());
  return widest;
}

QSize CaptionRows::minimumSizeHint() const {
  // One column is always possible; the rows then grow downwards.
  const QSize grid = grid_->minimumSize();
  return {cell_width() + 2 * kSpacing, grid.height()};
}

void CaptionRows::resizeEvent(QResizeEvent* event) {
  lay_out(event->size().width());
  QWidget::resizeEvent(event);
}

// As many columns as fit, spread so that the rows are about equally full.
void CaptionRows::lay_out(int width) {
  if (buttons_.empty()) return;
  const int cell = cell_width() + kSpacing;
  const int count = static_cast<int>(buttons_.size());
  const int fitting = std::clamp((width - kSpacing) / std::max(cell, 1), 1, count);
  const int rows = (count + fitting - 1) / fitting;
  const int columns = (count + rows - 1) / rows;
  if (columns == columns_) return;
  columns_ = columns;
  // A fresh grid: a grid layout keeps the columns it once had.
  delete grid_;
  grid_ = new QGridLayout(this);
  grid_->setContentsMargins(kSpacing, kSpacing, kSpacing, kSpacing);
  grid_->setSpacing(kSpacing);
  for (int i = 0; i < count; ++i) grid_->addWidget(buttons_[static_cast<std::size_t>(i)], i / columns, i % columns);
  updateGeometry();
}

Notebook::Notebook(QWidget* parent) : QTabWidget(parent), captions_(new CaptionRows(*this)) {
  // The caption rows take the bar's place; a hidden bar takes no room in the tab widget.
  tabBar()->hide();
  setDocumentMode(true);
}

int Notebook::add_page(QWidget* page, const QString& caption) {
  const int index = addTab(page, caption);
  captions_->add(caption);
  return index;
}

}  // namespace tarvena::shell
