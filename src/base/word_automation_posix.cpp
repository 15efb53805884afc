/*
 * Stands in for Word outside Windows: an empty list succeeds, and other lists fail at index 0 with
 * a message.
 */
#include "base/word_automation.h"

#ifndef _WIN32

namespace tarvena {

bool word_is_installed() { return false; }

std::optional<WordFailure> convert_with_word(
    const std::vector<std::pair<std::filesystem::path, std::filesystem::path>>& docx_to_pdf) {
  if (docx_to_pdf.empty()) return std::nullopt;
  return WordFailure{0, "Microsoft Word есть только в Windows"};
}

}  // namespace tarvena

#endif  // _WIN32
