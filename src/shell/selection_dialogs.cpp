/*
 * Turns a form's file filter into Qt's filter text for the platform's file dialog, and opens its
 * folder dialog without one.
 */
#include "shell/selection_dialogs.h"

#include <QFileDialog>
#include <QStringList>

#include "shell/look.h"

namespace tarvena::shell {

QString filter_string(run::FileFilter filter) {
  QStringList parts;
  for (const auto& [name, pattern] : run::filter_entries(filter)) {
    parts << QStringLiteral("%1 (%2)").arg(qstr(name), qstr(pattern));
  }
  // Qt splits the text at ";;" and takes the patterns of each part from its parentheses.
  return parts.join(QStringLiteral(";;"));
}

QString PlatformDialogs::open_file(QWidget* parent, run::FileFilter filter, const QString& start_folder) {
  return QFileDialog::getOpenFileName(parent, QString(), start_folder, filter_string(filter));
}

QString PlatformDialogs::choose_folder(QWidget* parent, const QString& start_folder) {
  return QFileDialog::getExistingDirectory(parent, QString(), start_folder);
}

}  // namespace tarvena::shell
