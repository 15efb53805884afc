// What a tab remembers between runs: its selections, by key. A selection is absent until
// its button is used once; every use replaces it,
// a cancelled dialog storing "".
#pragma once

#include <QString>

#include <map>
#include <string>

#include "run/tab_input.h"

namespace tarvena::shell {

class TabSelections {
 public:
  void store(const std::string& key, std::string path) { values_[key] = std::move(path); }
  // Copies the selections into a handler's input.
  void fill(run::TabInput& input) const;
  const std::map<std::string, std::string>& values() const { return values_; }

 private:
  std::map<std::string, std::string> values_;
};

// The folder each tab's dialogs open in: the one last chosen on that tab, kept in the user's
// settings so that it outlasts the program; the home folder until a first choice, never the
// program's working folder.
class FolderMemory {
 public:
  // `settings_file` empty: the user's own settings of the program.
  explicit FolderMemory(QString settings_file = {});

  QString folder(const std::string& tab_key) const;
  // A chosen file stands for its folder; a chosen folder for itself.
  void remember(const std::string& tab_key, const QString& chosen, bool is_folder);

 private:
  QString settings_file_;
};

}  // namespace tarvena::shell
