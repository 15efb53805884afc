// What a tab remembers between runs: its selections, by key. A selection is absent until
// its button is used once; every use replaces it,
// a cancelled dialog storing "".
#pragma once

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

}  // namespace tarvena::shell
