// How document files and folders are named after the data.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace tarvena::documents {

// Characters no file name may hold: carriage return, line feed, tab, backspace and
// < > : " ? * | \ / (the folder-mode file names keep the first four).
bool is_forbidden_name_char(char32_t c);

// The name part of a per-row file: forbidden characters become "_", then the first 80
// characters are kept.
std::string row_file_name(std::string_view value);

// The document type that starts every file name: separators become "_", so that it cannot
// lead a file out of the output folder.
std::string document_type(std::string_view name_type_file);

// A folder level named after a value: forbidden characters become "_", blanks around are
// trimmed, a name of dots only becomes as many "_" (so "." and ".." cannot point to the
// folder itself or its parent). An empty result stands for no folder of its own: the rows
// stay in the folder of the level above.
std::string folder_name(std::string_view value);

// The name of one row's file in a folder: document type, a blank and the row's name, with
// < > : " ? * | \ / turned into blanks, cut to 200 minus (the leaf folder path's length plus
// 10) characters. Throws FolderPathTooLong when that limit is zero or less.
std::string folder_file_name(std::string_view type, std::string_view name, const std::filesystem::path& leaf);

// Whether a text holds nothing but white space (an empty text does not count).
bool is_blank(std::string_view text);

}  // namespace tarvena::documents
