// tarvena: the window.
#include <QApplication>
#include <QStringList>

#include <cstdio>

#include "base/log.h"
#include "shell/help_window.h"
#include "shell/main_window.h"
#include "shell/tab_page.h"
#include "shell/translations.h"

int main(int argc, char** argv) {
  tarvena::log::configure();
  QApplication app(argc, argv);
  tarvena::shell::install_russian_translations(app);
  tarvena::shell::MainWindow window;

  // Hidden flag of the documentation script: a picture of every tab, then exit.
  const QStringList arguments = QApplication::arguments();
  if (const qsizetype flag = arguments.indexOf(QStringLiteral("--screenshots")); flag >= 0) {
    if (flag + 1 >= arguments.size()) {
      std::fputs("--screenshots needs a folder\n", stderr);
      return 2;
    }
    for (auto* page : window.pages()) page->fill_with_examples(QString::fromUtf8("/home/user/Документы"));
    window.show();
    return window.save_screenshots(arguments.at(flag + 1)) ? 0 : 1;
  }

  // Hidden flag of the guide's pictures: the help window on the standard report's section.
  if (const qsizetype flag = arguments.indexOf(QStringLiteral("--help-screenshot")); flag >= 0) {
    if (flag + 1 >= arguments.size()) {
      std::fputs("--help-screenshot needs a file\n", stderr);
      return 2;
    }
    window.help()->show_section(QStringLiteral("standard-report"));
    QApplication::processEvents();
    return window.help()->grab().save(arguments.at(flag + 1)) ? 0 : 1;
  }

  window.show();
  return app.exec();
}
