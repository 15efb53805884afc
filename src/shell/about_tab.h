// The About tab: the About box, the links text, and the three buttons that open the change
// list, the licence and the libraries' licences in windows of their own.
#pragma once

#include <QWidget>

#include <string_view>

class QPlainTextEdit;
class QPushButton;

namespace tarvena::shell {

// The About text: name, version, licence, the installation's contact lines, and the hint
// about the keyboard layout.
QString about_text(const QString& contacts);

inline constexpr std::string_view kChangesCaption = "Список изменений";
inline constexpr std::string_view kLicenseCaption = "Лицензия";
inline constexpr std::string_view kLibrariesCaption =
    "Дополнительные библиотеки: Qt, ICU, libzip, expat, pugixml, fmt, CLI11, lvovich";

class AboutTab : public QWidget {
 public:
  AboutTab(const QPixmap& logo, QWidget* parent = nullptr);

  QPlainTextEdit* links() const { return links_; }
  QPushButton* changes_button() const { return changes_; }
  QPushButton* license_button() const { return license_; }
  QPushButton* libraries_button() const { return libraries_; }

 private:
  // A new window (not modal) titled `title` with the file's content, read afresh.
  void open_text_window(std::string_view title, std::string_view file_name);

  QPlainTextEdit* links_;
  QPushButton* changes_;
  QPushButton* license_;
  QPushButton* libraries_;
};

}  // namespace tarvena::shell
