/*
 * Collects small helpers for building widgets alike across the window: a button font, widths
 * counted in characters, the logo, the text-and-logo banner and a scrolling frame for pages. They
 * keep no state between calls.
 */
#include "shell/look.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>

#include "base/paths.h"

namespace tarvena::shell {

QFont button_font(int point_size) {
  QFont font;
  font.setFamilies({QStringLiteral("Arial Bold"), QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
  font.setBold(true);
  font.setPointSize(point_size);
  return font;
}

int chars_width(const QWidget& widget, int chars) {
  // The digit "0" stands for one character, so in a proportional font the number of letters that
  // fit will differ.
  return widget.fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars;
}

QPixmap load_logo() {
  QPixmap logo;
  logo.load(QString::fromStdString(to_utf8(resource_path("logo.png"))));
  return logo;
}

void fill_with_text_and_logo(QWidget& frame, const QString& text, const QPixmap& logo) {
  auto* layout = new QHBoxLayout(&frame);
  auto* label = new QLabel(text, &frame);
  label->setObjectName(QStringLiteral("banner_text"));
  label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  label->setContentsMargins(25, 10, 25, 10);
  // The extra 50 is the label's left and right margin of 25 each, so 60 characters fit inside:
  // with digits 8 pixels wide, 480 + 50 = 530.
  label->setMinimumWidth(chars_width(*label, 60) + 50);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(label, 1, Qt::AlignTop);

  auto* image = new QLabel(&frame);
  image->setObjectName(QStringLiteral("logo"));
  image->setPixmap(logo);
  image->setContentsMargins(5, 5, 5, 5);
  layout->addWidget(image, 0, Qt::AlignRight | Qt::AlignVCenter);
  layout->setContentsMargins(10, 10, 10, 10);
}

QScrollArea* scrolled_both_ways(QWidget* page) {
  auto* area = new QScrollArea;
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The page grows with the area, and bars appear only once the area is smaller than the page's
  // minimum size.
  area->setWidgetResizable(true);
  area->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  area->setFrameShape(QFrame::NoFrame);
  // The area takes ownership of the page. It has no parent itself, so the caller must place it in
  // one.
  area->setWidget(page);
  return area;
}

}  // namespace tarvena::shell
