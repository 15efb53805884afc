/*
 * Turns texts from the data into file and folder names and keeps the names within one folder
 * distinct. A caller first shapes a stem for its arrangement, then hands it to a FolderFileNames
 * object. That object applies the safe-name rule to stem and ending together before it compares or
 * records anything, so a check and a later claim see the same spelling.
 */
#include "documents/names.h"

#include <fmt/format.h>

#include "base/utf8.h"
#include "documents/errors.h"

namespace tarvena::documents {
namespace {

constexpr std::size_t kRowNameLength = 80;
constexpr long kFolderNameBudget = 200;

bool is_markup_char(char32_t c) {
  return c == '<' || c == '>' || c == ':' || c == '"' || c == '?' || c == '*' || c == '|' || c == '\\' || c == '/';
}

std::string markup_to_blanks(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  // Walks by code point, so letters of several bytes are copied whole.
  for (std::size_t pos = 0; pos < value.size();) {
    const char32_t c = text::next_code_point(value, pos);
    text::append_utf8(out, is_markup_char(c) ? U' ' : c);
  }
  return out;
}

// `stem` as the safe-name rule leaves it when `ending` follows: a whole file name keeps
// the dots before its ending ("Справка Иванов И.И..docx").
std::string safe_stem(std::string_view stem, std::string_view ending) {
  const std::string whole = safe_file_name(std::string(stem) + std::string(ending));
  return whole.ends_with(ending) ? whole.substr(0, whole.size() - ending.size()) : whole;
}

}  // namespace

std::string row_file_name(std::string_view value) {
  return text::first_chars(replace_unsafe_chars(value), kRowNameLength);
}

std::string folder_name(std::string_view value) {
  std::string name = text::trim(replace_unsafe_chars(value));
  // Leading dots (and so "." and "..") become "_": a folder whose name begins with a dot is hidden.
  for (std::size_t i = 0; i < name.size() && name[i] == '.'; ++i) name[i] = '_';
  if (is_reserved_file_name(name)) name = "_" + name;
  return name;
}

std::string folder_file_name(std::string_view type, std::string_view name, const std::filesystem::path& leaf) {
  // Markup characters turn into blanks first; the other order would make them "_". So "a/b" gives
  // "a b".
  const std::string replaced = replace_unsafe_chars(markup_to_blanks(fmt::format("{} {}", type, name)));
  // Signed, so a long folder path gives a negative limit instead of a huge one. A path of 60
  // characters leaves 200 - 70 = 130; from 190 on nothing is left.
  const long limit = kFolderNameBudget - (static_cast<long>(text::length(to_utf8(leaf))) + 10);
  if (limit <= 0) throw FolderPathTooLong(fmt::format("Слишком длинный путь к папке {}", to_utf8(leaf)));
  return text::first_chars(replaced, static_cast<std::size_t>(limit));
}

bool is_blank(std::string_view value) {
  if (value.empty()) return false;
  for (std::size_t pos = 0; pos < value.size();) {
    if (!text::is_space(text::next_code_point(value, pos))) return false;
  }
  return true;
}

FolderFileNames::FolderFileNames(const std::filesystem::path& folder) {
  std::error_code ec;
  // A folder that can't be listed raises no error: the loop ends and the names read so far count.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    names_.claim(to_utf8(it->path().filename()));
  }
}

bool FolderFileNames::taken(std::string_view stem, std::string_view ending) const {
  return names_.taken(safe_stem(stem, ending), ending);
}

std::string FolderFileNames::claim(std::string_view stem, std::size_t index, std::string_view ending) {
  std::string safe = safe_stem(stem, ending);
  // With "a.docx" taken, index 7 gives "a_7.docx".
  if (names_.taken(safe, ending)) safe = safe_stem(fmt::format("{}_{}", safe, index), ending);
  return names_.claim(safe, ending);
}

}  // namespace tarvena::documents
