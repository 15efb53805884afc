// The guide in the window: F1 and the «Справка» button of every tab open its section, the
// contents list and the guide's own links move between sections with their pictures, and a
// run's message the guide explains offers its explanation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <functional>
#include <memory>

#include "guide/guide.h"
#include "run/conventions.h"
#include "run/forms.h"
#include "shell/about_tab.h"
#include "shell/help_window.h"
#include "shell/main_window.h"
#include "shell/notebook.h"
#include "shell/run_controller.h"
#include "shell/tab_page.h"
#include "shell/wait_until.h"

namespace tarvena::shell {
namespace {

QPushButton* help_button(QWidget& page) { return page.findChild<QPushButton*>(QStringLiteral("help_button")); }

QString shown_title(const HelpWindow& help) {
  return help.browser()->document()->toPlainText().section(QLatin1Char('\n'), 0, 0);
}

std::unique_ptr<MainWindow> make_window(std::function<run::TabHandler(std::string_view)> handlers = {}) {
  WindowServices services;
  services.find_handler = handlers ? std::move(handlers) : [](std::string_view) -> run::TabHandler { return nullptr; };
  auto window = std::make_unique<MainWindow>(services);
  window->show();
  return window;
}

TEST(HelpWindow, F1AndTheHelpButtonOpenTheTabsOwnSection) {
  const auto window = make_window();
  HelpWindow& help = *window->help();
  const auto& pages = window->pages();
  for (int index = 0; index < window->tabs()->count(); ++index) {
    const bool about = index == static_cast<int>(pages.size());
    const QString section = about ? QString::fromUtf8(guide::kAbout) : QString::fromStdString(pages[index]->form().command);
    SCOPED_TRACE(section.toStdString());
    help.hide();
    window->tabs()->setCurrentIndex(index);
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window->tabs()->currentWidget(), Qt::Key_F1);
    ASSERT_TRUE(wait_until([&] { return help.isVisible(); }));
    EXPECT_EQ(help.current_section(), section);
    EXPECT_EQ(shown_title(help).toStdString(),
              guide::section_title(*guide::section_text(section.toStdString())));
    EXPECT_EQ(help.contents()->currentItem()->data(Qt::UserRole).toString(), section);

    // The button of an operation tab opens the same section; the About tab's opens the whole guide.
    help.hide();
    QWidget& page = about ? static_cast<QWidget&>(*window->about()) : *pages[index];
    QPushButton* button = help_button(page);
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_TRUE(help.isVisible());
    EXPECT_EQ(help.current_section(), about ? QString::fromUtf8(guide::kIntroduction) : section);
  }
  EXPECT_EQ(help_button(*window->about())->text(), QString::fromUtf8(kGuideCaption));
  EXPECT_EQ(help_button(*pages.front())->text(), QString::fromUtf8(kHelpCaption));
}

TEST(HelpWindow, ContentsAndLinksMoveBetweenSectionsWithTheirPictures) {
  HelpWindow help;
  help.show();
  QListWidget& contents = *help.contents();
  ASSERT_EQ(contents.count(), static_cast<int>(run::tab_forms().size()) + 2);
  EXPECT_EQ(contents.item(0)->data(Qt::UserRole).toString(), QString::fromUtf8(guide::kIntroduction));
  EXPECT_EQ(contents.item(contents.count() - 1)->data(Qt::UserRole).toString(), QString::fromUtf8(guide::kAbout));

  contents.setCurrentRow(14);  // the last operation tab
  EXPECT_EQ(help.current_section().toStdString(), run::tab_forms().back().command);
  EXPECT_EQ(shown_title(help), QString::fromUtf8("Разделение таблицы"));

  // A link of the guide, as the introduction's list of tabs has them.
  help.show_section(QString::fromUtf8(guide::kIntroduction));
  help.browser()->setSource(QUrl(QStringLiteral("custom-report.md")), QTextDocument::MarkdownResource);
  EXPECT_EQ(help.current_section(), QStringLiteral("custom-report"));
  EXPECT_EQ(contents.currentItem()->data(Qt::UserRole).toString(), QStringLiteral("custom-report"));

  // The pictures come from the program's resources, relative to the section.
  help.show_section(QStringLiteral("standard-report"));
  const QVariant picture =
      help.browser()->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("images/standard-report-group.png")));
  EXPECT_TRUE(picture.isValid() && !picture.toByteArray().isEmpty());
}

// A handler whose run ends in two messages: one the guide explains, one it does not.
void two_messages(const run::TabInput&, Reporter& reporter) {
  reporter.error(run::kSameFolderText);
  reporter.info("Сообщение, которого нет в руководстве");
}

TEST(HelpWindow, AMessageTheGuideExplainsOffersItsHelp) {
  const auto window = make_window([](std::string_view key) -> run::TabHandler {
    return key == "standard_report" ? two_messages : nullptr;
  });
  // Answers every message box as it opens: «Справка» where it is offered, otherwise OK.
  std::vector<bool> offered;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    QAbstractButton* help = nullptr;
    for (QAbstractButton* b : box->buttons()) {
      if (b->text() == QString::fromUtf8(kHelpCaption)) help = b;
    }
    offered.push_back(help != nullptr);
    (help != nullptr ? help : box->button(QMessageBox::Ok))->click();
  });
  answer.start(20);
  window->pages().front()->run_button()->click();
  ASSERT_TRUE(wait_until([&] { return !window->runs()->busy(); }));
  answer.stop();

  EXPECT_EQ(offered, (std::vector<bool>{true, false}));
  HelpWindow& help = *window->help();
  EXPECT_TRUE(help.isVisible());
  EXPECT_EQ(help.current_section(), QStringLiteral("standard-report"));
  // The explanation is found and selected in the section.
  EXPECT_EQ(help.browser()->textCursor().selectedText(), QString::fromUtf8(run::kSameFolderText));
}

}  // namespace
}  // namespace tarvena::shell
