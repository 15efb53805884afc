// Paths built from UTF-8 text, the resource folder, the locale, and names made safe for
// the file system.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarvena {

std::filesystem::path to_path(std::string_view utf8);
std::string to_utf8(const std::filesystem::path& path);

// Full path of a resource file ("logo.png", "Ссылки.txt", …): the installation's data folder
// when there is one, else the current working folder.
std::filesystem::path resource_path(std::string_view name);
// Overrides the resource folder (tests, and the program when started from a build tree).
void set_resource_folder(const std::filesystem::path& folder);

// Reads a whole UTF-8 text file; empty when it cannot be read.
std::string read_text_file(const std::filesystem::path& path);

// Switches the process locale to Russian ("ru_RU.UTF-8"); returns false, changing nothing,
// where the machine lacks that locale. Month names never depend on it.
bool set_rus_locale();

// A name that stays inside its folder: no separators or control characters, not "." or
// "..", no name Windows reserves, no trailing dots or blanks. Empty or dot-only names
// become "_".
std::string safe_file_name(std::string_view name);

}  // namespace tarvena
