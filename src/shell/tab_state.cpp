/*
 * Copies a tab's selections into a handler's input and keeps one dialog folder per tab in an INI
 * file. FolderMemory holds only the file's name: each read or write opens the settings afresh, and
 * the QSettings destructor writes out a change.
 */
#include "shell/tab_state.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <memory>

namespace tarvena::shell {

// Overwrites selections with the same key and leaves the input's others alone.
void TabSelections::fill(run::TabInput& input) const {
  for (const auto& [key, value] : values_) input.selections[key] = value;
}

namespace {

std::unique_ptr<QSettings> open_settings(const QString& file) {
  if (file.isEmpty()) {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tarvena"),
                                       QStringLiteral("tarvena"));
  }
  return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

QString settings_key(const std::string& tab_key) {
  // The slash makes a group, so the folders of all tabs share one section of the file.
  return QStringLiteral("dialog_folders/") + QString::fromStdString(tab_key);
}

}  // namespace

FolderMemory::FolderMemory(QString settings_file) : settings_file_(std::move(settings_file)) {}

QString FolderMemory::folder(const std::string& tab_key) const {
  const QString remembered = open_settings(settings_file_)->value(settings_key(tab_key)).toString();
  // A folder removed since is no place to start in.
  if (!remembered.isEmpty() && QFileInfo(remembered).isDir()) return remembered;
  return QDir::homePath();
}

// Choosing the file "/data/in/list.xlsx" stores "/data/in"; choosing the folder "/data/in/" stores
// the same.
void FolderMemory::remember(const std::string& tab_key, const QString& chosen, bool is_folder) {
  // One spelling of a folder whatever the dialog gave ('/' between folders on every system).
  const QString folder = QDir::cleanPath(is_folder ? chosen : QFileInfo(chosen).absolutePath());
  open_settings(settings_file_)->setValue(settings_key(tab_key), folder);
}

}  // namespace tarvena::shell
