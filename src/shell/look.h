// The shared look of the window: fonts, character-based widths, the logo and the banner.
#pragma once

#include <QFont>
#include <QPixmap>
#include <QString>

#include <string_view>

#include "base/version.h"

class QFrame;
class QLabel;
class QScrollArea;
class QWidget;

namespace tarvena::shell {

inline QString qstr(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

inline constexpr std::string_view kWindowTitle = "Тарвена Отчеты ver " TARVENA_VERSION;

// "Arial Bold" at the given point size (bold also where the family falls back to another).
QFont button_font(int point_size);

// The width of `chars` characters of the widget's font, as widths in characters are meant.
int chars_width(const QWidget& widget, int chars);

// "logo.png" of the resource folder; a null pixmap when the file is missing.
QPixmap load_logo();

// A label 60 characters wide with inner padding, and the logo at its right, as the banners
// and the About box show them.
void fill_with_text_and_logo(QWidget& frame, const QString& text, const QPixmap& logo);

// A page in a frameless scrolling area; a scroll bar appears, each way, only where the page
// does not fit, so that in a small window everything stays reachable.
QScrollArea* scrolled_both_ways(QWidget* page);

}  // namespace tarvena::shell
