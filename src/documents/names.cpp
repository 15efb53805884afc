#include "documents/names.h"

#include <fmt/format.h>

#include "base/paths.h"
#include "base/utf8.h"
#include "documents/errors.h"

namespace tarvena::documents {
namespace {

constexpr std::size_t kRowNameLength = 80;
constexpr long kFolderNameBudget = 200;

bool is_markup_char(char32_t c) {
  return c == '<' || c == '>' || c == ':' || c == '"' || c == '?' || c == '*' || c == '|' || c == '\\' || c == '/';
}

template <typename Replace>
std::string map_chars(std::string_view value, Replace replace) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t pos = 0; pos < value.size();) text::append_utf8(out, replace(text::next_code_point(value, pos)));
  return out;
}

}  // namespace

bool is_forbidden_name_char(char32_t c) { return c == '\r' || c == '\n' || c == '\t' || c == '\b' || is_markup_char(c); }

std::string row_file_name(std::string_view value) {
  const std::string replaced = map_chars(value, [](char32_t c) { return is_forbidden_name_char(c) ? U'_' : c; });
  return text::first_chars(replaced, kRowNameLength);
}

std::string document_type(std::string_view name_type_file) {
  return map_chars(name_type_file, [](char32_t c) { return c == '/' || c == '\\' ? U'_' : c; });
}

std::string folder_name(std::string_view value) {
  std::string name = text::trim(map_chars(value, [](char32_t c) { return is_forbidden_name_char(c) ? U'_' : c; }));
  if (!name.empty() && name.find_first_not_of('.') == std::string::npos) name.assign(name.size(), '_');
  return name;
}

std::string folder_file_name(std::string_view type, std::string_view name, const std::filesystem::path& leaf) {
  const std::string joined = fmt::format("{} {}", type, name);
  const std::string replaced = map_chars(joined, [](char32_t c) { return is_markup_char(c) ? U' ' : c; });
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

}  // namespace tarvena::documents
