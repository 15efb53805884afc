// Plain edits of a .docx document.
#pragma once

#include <filesystem>

#include "docx/package.h"

namespace tarvena::docx {

// Appends a paragraph holding a page break after the last paragraph of the body (before the
// body's final section properties).
void append_page_break(Package& document);

// Opens `source`, appends a page break and saves the result as `target`; `source` is left
// as it was.
void save_with_page_break(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace tarvena::docx
