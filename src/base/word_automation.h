// Microsoft Word driven through COM automation: where LibreOffice is missing on Windows, the
// installed word processor turns the documents into PDF. The one place that speaks COM, so
// that other systems (which have no Word) change only the files beside this one.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvena {

// True when Word is registered for automation on this machine.
bool word_is_installed();

struct WordFailure {
  std::size_t file = 0;  // index in the list given
  std::string reason;
};

// Opens each .docx (read-only) in one hidden Word and saves it as the PDF beside it in the
// pair; Word is closed afterwards. The first file that failed, with the reason, if any.
std::optional<WordFailure> convert_with_word(
    const std::vector<std::pair<std::filesystem::path, std::filesystem::path>>& docx_to_pdf);

}  // namespace tarvena
