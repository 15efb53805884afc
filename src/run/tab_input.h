// What a tab hands to its handler when its run button is pressed: the stored selections,
// the entry texts, the radio groups and the check boxes, each by the key the tab's form
// gives it. The window and tarvena-cli both fill one of these.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/reporter.h"

namespace tarvena::run {

struct TabInput {
  // A selection that was never made is absent; a cancelled dialog stored "".
  std::map<std::string, std::string, std::less<>> selections;
  std::map<std::string, std::string, std::less<>> entries;
  std::map<std::string, int, std::less<>> radios;
  std::map<std::string, bool, std::less<>> checks;

  // nullptr when the selection is not set.
  const std::string* selection(std::string_view key) const {
    auto it = selections.find(key);
    return it == selections.end() ? nullptr : &it->second;
  }
  // The chosen path; nothing when the selection was never made or is blank, so that
  // "nothing chosen" never reaches an operation as a path (nor as the working folder).
  std::optional<std::filesystem::path> chosen_path(std::string_view key) const;
  std::string entry(std::string_view key) const {
    auto it = entries.find(key);
    return it == entries.end() ? std::string() : it->second;
  }
  int radio(std::string_view key, int fallback = 0) const {
    auto it = radios.find(key);
    return it == radios.end() ? fallback : it->second;
  }
  bool check(std::string_view key) const {
    auto it = checks.find(key);
    return it != checks.end() && it->second;
  }
};

// A tab's handler: applies the tab's checks, calls the operation, reports through `reporter`.
using TabHandler = void (*)(const TabInput& input, Reporter& reporter);

}  // namespace tarvena::run
