// The user guide inside the program: a window with the list of sections (the introduction,
// every tab in notebook order, About) and the chosen section rendered from its Markdown,
// pictures included, all read from the program's own resources.
#pragma once

#include <QString>
#include <QWidget>

#include <string>
#include <vector>

class QListWidget;
class QPushButton;
class QTextBrowser;

namespace tarvena::shell {

inline constexpr std::string_view kHelpCaption = "Справка";
inline constexpr std::string_view kGuideCaption = "Руководство пользователя";

struct HelpTopic {
  QString section;  // file name of the section without ".md"
  QString title;    // its heading
};
// Every section in the order of the contents list.
std::vector<HelpTopic> help_topics();

class HelpWindow : public QWidget {
 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  // Shows the window with `section`; when `passage` is given (a message's text), selects its
  // first line in the section and scrolls to it.
  void show_section(const QString& section, const QString& passage = {});
  QString current_section() const { return current_; }

  QListWidget* contents() const { return contents_; }
  QTextBrowser* browser() const { return browser_; }

 private:
  void load(const QString& section);

  QListWidget* contents_;
  QTextBrowser* browser_;
  QString current_;
};

// Whether the guide's `section` explains a message of that text.
bool guide_explains(const QString& section, std::string_view message);

// A «Справка» button at the top right of a tab's page, opening its section.
QPushButton* add_help_button(QWidget& page, HelpWindow& help, const QString& section,
                             std::string_view caption = kHelpCaption);

}  // namespace tarvena::shell
