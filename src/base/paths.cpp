#include "base/paths.h"

#include <array>
#include <clocale>
#include <fstream>
#include <iterator>
#include <mutex>

#include <fmt/format.h>

#include "base/errors.h"
#include "base/executable_path.h"
#include "base/system.h"
#include "base/utf8.h"

namespace tarvena {
namespace {

std::mutex g_resource_mutex;
std::filesystem::path g_resource_folder;

std::filesystem::path detect_resource_folder() {
  // Installed: <prefix>/bin/tarvena with <prefix>/share/tarvena; build tree: build/resources.
  const auto exe_dir = executable_path().parent_path();
  for (const auto& candidate : {exe_dir / ".." / "share" / "tarvena", exe_dir / "resources"}) {
    std::error_code ec;
    if (std::filesystem::exists(candidate / "logo.png", ec)) return candidate;
  }
  return std::filesystem::current_path();
}

}  // namespace

// Through char8_t: a path made from a plain string would take the bytes in the system's code
// page on Windows, where file names are UTF-16.
std::filesystem::path to_path(std::string_view utf8) {
  return std::filesystem::path(std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}
std::string to_utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

std::filesystem::path resource_path(std::string_view name) {
  std::lock_guard lock(g_resource_mutex);
  if (g_resource_folder.empty()) g_resource_folder = detect_resource_folder();
  return g_resource_folder / to_path(name);
}

void set_resource_folder(const std::filesystem::path& folder) {
  std::lock_guard lock(g_resource_mutex);
  g_resource_folder = folder;
}

std::string read_text_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  // A settings file edited in Windows' Notepad ends its lines with "\r\n".
  std::string::size_type kept = 0;
  for (std::string::size_type i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    text[kept++] = text[i];
  }
  text.resize(kept);
  return text;
}

bool set_rus_locale() { return std::setlocale(LC_ALL, "ru_RU.UTF-8") != nullptr; }

bool is_overlong_path(const std::filesystem::path& path) {
  // Windows takes 260 characters for a file's path but only 248 for a folder's, which
  // leaves room for a file name of 8.3 characters.
  if (kBuiltForWindows && path.native().size() >= 248) return true;
  for (const auto& part : path) {
    if (part.native().size() > 255) return true;
  }
  return false;
}

std::filesystem::path file_in_folder(const std::filesystem::path& folder, std::string_view name) {
  if (folder.empty()) throw SavePathError("не выбрана конечная папка");
  return folder / to_path(name);
}

std::string replace_unsafe_chars(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (std::size_t pos = 0; pos < name.size();) {
    const char32_t c = text::next_code_point(name, pos);
    const bool bad = c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == '/' || c == '\\' || c == ':' || c == '*' ||
                     c == '?' || c == '"' || c == '<' || c == '>' || c == '|';
    text::append_utf8(out, bad ? U'_' : c);
  }
  return out;
}

std::string safe_file_name(std::string_view name) {
  std::string out = replace_unsafe_chars(name);
  while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
  out = text::trim(out);
  if (out.empty()) return "_";
  // File managers hide a name that begins with a dot.
  for (std::size_t i = 0; i < out.size() && out[i] == '.'; ++i) out[i] = '_';
  return is_reserved_file_name(out) ? "_" + out : out;
}

bool is_reserved_file_name(std::string_view name) {
  static const std::array<std::string_view, 22> kReserved = {
      "CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
      "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
  const std::string stem = text::to_upper(text::trim(name.substr(0, name.find('.'))));
  for (auto reserved : kReserved) {
    if (stem == reserved) return true;
  }
  return false;
}

std::string fit_file_name(std::string_view name, std::string_view ending, std::size_t max_bytes) {
  const std::size_t room = max_bytes > ending.size() ? max_bytes - ending.size() : 0;
  std::string out;
  bool cut = false;
  for (std::size_t pos = 0; pos < name.size();) {
    const std::size_t start = pos;
    text::next_code_point(name, pos);
    if (pos > room) {
      cut = true;
      break;
    }
    out.append(name.substr(start, pos - start));
  }
  // "Иванов И.И." + ".docx" keeps its dot; a cut or a bare name may not end in one.
  if (cut || ending.empty()) {
    while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
  }
  return out.empty() ? std::string("_") : out;
}

std::string UniqueFileNames::claim(std::string_view name, std::string_view ending, std::size_t max_bytes) {
  const std::string end(ending);
  std::string file = fit_file_name(name, end, max_bytes) + end;
  const std::string key = text::to_lower(file);
  if (used_.insert(key).second) return file;
  // Names are never given back, so every number below the remembered one is still taken.
  int& next = next_number_.try_emplace(key, 2).first->second;
  do {
    const std::string number = fmt::format(" ({})", next++);
    file = fit_file_name(name, number + end, max_bytes) + number + end;
  } while (!used_.insert(text::to_lower(file)).second);
  return file;
}

bool UniqueFileNames::taken(std::string_view name, std::string_view ending, std::size_t max_bytes) const {
  return used_.contains(text::to_lower(fit_file_name(name, ending, max_bytes) + std::string(ending)));
}

}  // namespace tarvena
