/*
 * Builds a page with a box of program information, a box of links and three buttons that open
 * longer texts. The constructor feeds the trimmed contact lines into the information text and
 * stacks the boxes and buttons from top to bottom. Links and button windows load their text
 * through one helper and display it in the same kind of text area, sized in characters. The links
 * are read once, when the tab is built, while a button's file is read at each click.
 */
#include "shell/about_tab.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

#include "base/log.h"
#include "base/paths.h"
#include "base/utf8.h"
#include "base/version.h"
#include "shell/look.h"

namespace tarvena::shell {
namespace {

constexpr int kPadding = 10;

QString resource_text(std::string_view name) { return qstr(read_text_file(resource_path(name))); }

// A text area `columns` characters wide and `lines` lines high, with a vertical scrollbar.
QPlainTextEdit* text_area(const QString& text, int columns, int lines, QWidget* parent) {
  auto* area = new QPlainTextEdit(text, parent);
  area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  const QFontMetrics metrics(area->font());
  // Border and document margin count on both sides: a border of 1 and a margin of 4 give 2 + 8 =
  // 10 pixels, without which the last column and line would be cut.
  const int frame = 2 * area->frameWidth() + 2 * static_cast<int>(area->document()->documentMargin());
  // Measured in digits and line spacings, so the size follows the font: with digits 8 pixels wide,
  // 84 columns take 672 pixels before the frame and the scroll bar.
  area->setFixedSize(metrics.horizontalAdvance(QLatin1Char('0')) * columns + frame +
                         area->verticalScrollBar()->sizeHint().width(),
                     metrics.lineSpacing() * lines + frame);
  return area;
}

}  // namespace

QString about_text(const QString& contacts) {
  QStringList lines = {
      QString::fromUtf8("Тарвена - Программа для обработки отчетности ПОО"),
      QString::fromUtf8("Версия ") + qstr(kVersion),
      QString::fromUtf8("Программа распространяется по лицензии GNU GPL версии 3 (см. кнопку «Лицензия»)"),
  };
  if (!contacts.isEmpty()) lines << contacts;
  // Where to find the log when reporting a problem: the working folder, or the user's folder
  // of the program when the working folder may not be written.
  if (auto log_file = log::file(); !log_file.empty()) {
    // make_preferred() changes only this local copy, so that the path is shown with the platform's
    // own separators.
    lines << QString::fromUtf8("Журнал ошибок: ") + qstr(to_utf8(log_file.make_preferred()));
  }
  lines << QString() << QString::fromUtf8("Чтобы скопировать ссылку или текст, переключитесь на английскую раскладку клавиатуры");
  return lines.join(QLatin1Char('\n'));
}

AboutTab::AboutTab(const QPixmap& logo, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("about"));
  auto* page = new QVBoxLayout(this);
  page->setSpacing(kPadding);

  auto* about = new QGroupBox(QString::fromUtf8("О программе"), this);
  fill_with_text_and_logo(*about, about_text(qstr(text::trim(read_text_file(resource_path("contacts.txt"))))), logo);
  page->addWidget(about, 0, Qt::AlignHCenter);

  auto* links_box = new QGroupBox(QString::fromUtf8("Ссылки для скачивания и обучающие материалы"), this);
  auto* links_layout = new QVBoxLayout(links_box);
  links_ = text_area(resource_text("Ссылки.txt"), 84, 20, links_box);
  links_layout->addWidget(links_);
  page->addWidget(links_box, 0, Qt::AlignHCenter);

  auto add_button = [&](std::string_view caption, std::string_view file) {
    auto* button = new QPushButton(qstr(caption), this);
    // Caption and file are captured by value because the click comes long after add_button has
    // returned. They are views, so callers must pass text that lives as long as the button, as the
    // literals and constants below do.
    connect(button, &QPushButton::clicked, this, [this, caption, file] { open_text_window(caption, file); });
    page->addWidget(button, 0, Qt::AlignHCenter);
    return button;
  };
  changes_ = add_button(kChangesCaption, "Список изменений.txt");
  license_ = add_button(kLicenseCaption, "License.txt");
  libraries_ = add_button(kLibrariesCaption, "LibraryLicense.txt");
  page->addStretch(1);
}

void AboutTab::open_text_window(std::string_view title, std::string_view file_name) {
  auto* window = new QWidget(this->window(), Qt::Window);
  // Without this a closed window would only be hidden, and each click would add another one until
  // the main window is destroyed.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setObjectName(QStringLiteral("text_window"));
  window->setWindowTitle(qstr(title));
  auto* layout = new QVBoxLayout(window);
  layout->addWidget(text_area(resource_text(file_name), 90, 50, window));
  window->show();
}

}  // namespace tarvena::shell
