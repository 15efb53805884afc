// How document files and folders are named after the data. Every name made from data goes
// through the safe-name rule of base/paths.h: control characters (NUL included), separators
// and the characters Windows forbids become "_", names Windows reserves get a "_" before
// them, the ending is added after any cut, and a run never writes two rows into one file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/paths.h"

namespace tarvena::documents {

// The name part of a per-row file: unsafe characters become "_", then the first 80
// characters are kept.
std::string row_file_name(std::string_view value);

// A folder level named after a value: unsafe characters become "_", blanks around are
// trimmed, each leading dot becomes "_" (so "." and ".." cannot point to the folder itself
// or its parent, and no folder is hidden), a name Windows reserves gets a "_" before it. An empty
// result stands for no folder of its own: the rows stay in the folder of the level above.
std::string folder_name(std::string_view value);

// The name of one row's file in a folder: document type, a blank and the row's name, with
// < > : " ? * | \ / turned into blanks and control characters into "_", cut to 200 minus
// (the leaf folder path's length plus 10) characters. Throws FolderPathTooLong when that
// limit is zero or less.
std::string folder_file_name(std::string_view type, std::string_view name, const std::filesystem::path& leaf);

// Whether a text holds nothing but white space (an empty text does not count).
bool is_blank(std::string_view text);

// The file names of one output folder that a run gives out, so that two rows never land on
// one file.
class FolderFileNames {
 public:
  // Names given in this run only: files already in the folder are replaced.
  FolderFileNames() = default;
  // The files already in `folder` count as given (the folder modes keep them).
  explicit FolderFileNames(const std::filesystem::path& folder);

  // Whether `stem` + `ending` was given (or, see above, is in the folder), in any case.
  bool taken(std::string_view stem, std::string_view ending) const;
  // `stem` + `ending` as a safe file name within 255 bytes that was not given before: a
  // name already given gets "_" and `index` (how repeated names are numbered), and when
  // that is given too, " (2)", " (3)", …
  std::string claim(std::string_view stem, std::size_t index, std::string_view ending);

 private:
  UniqueFileNames names_;
};

}  // namespace tarvena::documents
