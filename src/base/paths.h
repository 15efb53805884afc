// Paths built from UTF-8 text, the resource folder, the locale, and names made safe for
// the file system.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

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

// The path of an output file `name` (UTF-8) in the chosen output folder. An empty folder (a
// cancelled folder dialog) throws SavePathError, so that nothing lands in the working folder.
std::filesystem::path file_in_folder(const std::filesystem::path& folder, std::string_view name);
// Every character no file name may hold replaced by "_": control characters (NUL and the
// other C0 and C1 controls, DEL), separators and : * ? " < > |. Nothing else changes, so
// the result has as many characters as `name`.
std::string replace_unsafe_chars(std::string_view name);

// A name that stays inside its folder: no separators or control characters, not "." or
// "..", no name Windows reserves, no trailing dots or blanks, no leading dots (each becomes
// "_": a name beginning with a dot is hidden). Empty or dot-only names become "_". A whole file name ("Справка Иванов И.И..docx") keeps the dots before its
// ending.
std::string safe_file_name(std::string_view name);
// Whether Windows reserves the name for a device ("CON", "nul.txt", "COM1.docx", …).
bool is_reserved_file_name(std::string_view name);

// Cuts a name so that, with its ending (".xlsx", " (2).docx", …), it takes at most
// `max_bytes` bytes of UTF-8: file systems count bytes, and a Cyrillic letter takes two.
// The cut falls between characters; blanks and dots left at the end by a cut, or ending a
// name that has no ending after it, are dropped; a name is never cut to nothing ("_" is
// kept instead).
std::string fit_file_name(std::string_view name, std::string_view ending, std::size_t max_bytes = 255);

// Whether `path` is longer than the system takes: a folder or file name of more than 255
// bytes of UTF-8 here (255 UTF-16 units on Windows), or on Windows a whole path of 248
// characters or more (a folder's limit; where long paths are not enabled). Linux says so itself
// (ENAMETOOLONG); Windows answers with errors that name no reason, so a failed save asks this.
bool is_overlong_path(const std::filesystem::path& path);

// The names already given in one output folder, so that two values never land on one file.
// Names are compared without regard to case, as the file systems of Windows and macOS do.
class UniqueFileNames {
 public:
  // `name` itself the first time; a repeat gets " (2)", " (3)", … before its ending, the
  // whole kept within `max_bytes`.
  std::string claim(std::string_view name, std::string_view ending = "", std::size_t max_bytes = 255);
  // Whether `claim` would have to number this name (it was given before, in any case).
  bool taken(std::string_view name, std::string_view ending = "", std::size_t max_bytes = 255) const;

 private:
  std::unordered_set<std::string> used_;
  // Per name (lower case, with its ending): the number to try first on its next repeat, so
  // that a column holding one value in every row is numbered in linear time.
  std::unordered_map<std::string, int> next_number_;
};

}  // namespace tarvena
