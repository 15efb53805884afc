/*
 * Shows the guide as a list of sections beside a browser, and keeps the two in step. Selecting a
 * list item loads its section, and a link followed in the browser moves the list's selection. Both
 * directions share the current section's name, which load() sets before it changes the browser's
 * source, so that neither side triggers the other again. Callers enter through show_section(),
 * directly or from the help button they add to a page.
 */
#include "shell/help_window.h"

#include <QBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>

#include "guide/guide.h"
#include "run/forms.h"
#include "shell/look.h"

namespace tarvena::shell {
namespace {

// Sections share one resource folder, so a relative link such as "custom-report.md" resolves
// against the open section to a URL of this same form.
QUrl section_url(const QString& section) { return QUrl(QStringLiteral("qrc:/guide/%1.md").arg(section)); }

// The section a link of the guide leads to ("custom-report.md#…" → "custom-report").
QString section_of(const QUrl& url) {
  const QString file = url.fileName();
  return file.endsWith(QStringLiteral(".md")) ? file.chopped(3) : QString();
}

QString topic_title(std::string_view section) {
  const auto text = guide::section_text(section);
  // A section without text is listed under its own name instead of a heading.
  return text ? qstr(guide::section_title(*text)) : qstr(section);
}

}  // namespace

std::vector<HelpTopic> help_topics() {
  std::vector<HelpTopic> topics;
  auto add = [&](std::string_view section) { topics.push_back({qstr(section), topic_title(section)}); };
  add(guide::kIntroduction);
  for (const run::TabForm& form : run::tab_forms()) add(form.command);
  add(guide::kAbout);
  return topics;
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("help_window"));
  setWindowTitle(qstr(kGuideCaption) + QStringLiteral(" — ") + qstr(kWindowTitle));
  auto* layout = new QHBoxLayout(this);
  auto* splitter = new QSplitter(this);
  contents_ = new QListWidget(splitter);
  for (const HelpTopic& topic : help_topics()) {
    auto* item = new QListWidgetItem(topic.title, contents_);
    item->setData(Qt::UserRole, topic.section);
  }
  browser_ = new QTextBrowser(splitter);
  browser_->setOpenLinks(true);
  browser_->setOpenExternalLinks(true);
  splitter->addWidget(contents_);
  splitter->addWidget(browser_);
  splitter->setStretchFactor(1, 1);
  contents_->setMinimumWidth(chars_width(*contents_, 28));
  layout->addWidget(splitter);
  // Height is given in digit widths too: with digits 8 pixels wide the window opens at 1040 by
  // 600.
  resize(chars_width(*this, 130), chars_width(*this, 75));

  connect(contents_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    // The item is null when the list loses its current row. The comparison avoids loading a
    // section that is already open.
    if (item != nullptr && item->data(Qt::UserRole).toString() != current_) load(item->data(Qt::UserRole).toString());
  });
  // A link to another section (the guide's own cross references) keeps the list in step.
  connect(browser_, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
    const QString section = section_of(url);
    // Sources that are not ".md" files give an empty name and leave the list and the current
    // section as they were.
    if (section.isEmpty()) return;
    current_ = section;
    for (int row = 0; row < contents_->count(); ++row) {
      if (contents_->item(row)->data(Qt::UserRole).toString() == section) {
        // With the list's signals blocked, moving the row here does not come back as a user's
        // selection.
        const QSignalBlocker quiet(contents_);
        contents_->setCurrentRow(row);
      }
    }
  });
}

void HelpWindow::load(const QString& section) {
  current_ = section;
  browser_->setSource(section_url(section), QTextDocument::MarkdownResource);
}

void HelpWindow::show_section(const QString& section, const QString& passage) {
  // A section that is already open is not loaded again, so without a passage the reader's place in
  // it is kept.
  if (section != current_) load(section);
  if (!passage.isEmpty()) {
    // find() searches forward from the cursor, so an occurrence above it would be missed without
    // going back to the start.
    browser_->moveCursor(QTextCursor::Start);
    // Only the first line is searched for: a message "A\nB" looks for "A".
    browser_->find(passage.section(QLatin1Char('\n'), 0, 0).trimmed());
  }
  show();
  raise();
  activateWindow();
}

bool guide_explains(const QString& section, std::string_view message) {
  const auto text = guide::section_text(section.toStdString());
  // A section that has no text explains nothing, so the result is false.
  return text && guide::explains(*text, message);
}

QPushButton* add_help_button(QWidget& page, HelpWindow& help, const QString& section, std::string_view caption) {
  auto* button = new QPushButton(qstr(caption), &page);
  button->setObjectName(QStringLiteral("help_button"));
  button->setToolTip(QString::fromUtf8("Описание этой вкладки (F1)"));
  QObject::connect(button, &QPushButton::clicked, &help, [&help, section] { help.show_section(section); });
  // Index 0 puts the button above everything already on the page, so the page's layout must exist
  // before this call. With no box layout the button is only a child of the page and is not placed.
  if (auto* layout = qobject_cast<QBoxLayout*>(page.layout())) layout->insertWidget(0, button, 0, Qt::AlignRight);
  return button;
}

}  // namespace tarvena::shell
