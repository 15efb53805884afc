/*
 * Lists folders in a repeatable order and judges file names by their endings. The public listings
 * first check the top folder and throw if it is not there, then read it through `sorted_entries`,
 * which sets the order for all of them. The two recursive listings differ only in when they enter
 * a subfolder. Below the top folder, errors are swallowed through `std::error_code`, so one bad
 * subfolder does not stop a run.
 */
#include "table/folder_scan.h"

#include <algorithm>

#include "base/errors.h"
#include "base/paths.h"
#include "base/utf8.h"

namespace tarvena {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------
// Private functions
// ---------------------------------------------------------------------------------------

namespace {

constexpr std::string_view kWorkbookEndings[] = {".xlsx", ".xlsm"};
constexpr std::string_view kLockPrefix = "~$";

void require_folder(const fs::path& folder) {
  // With an `error_code` the check does not throw by itself, so a missing path, a plain file and a
  // failed query all end in the same `FileNotFound`.
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) throw FileNotFound("Папка не найдена: " + to_utf8(folder));
}

// The entries of one folder in name order; an unreadable folder gives none.
std::vector<fs::directory_entry> sorted_entries(const fs::path& folder) {
  std::vector<fs::directory_entry> entries;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
  std::sort(entries.begin(), entries.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
    return to_utf8(a.path().filename()) < to_utf8(b.path().filename());
  });
  return entries;
}

// Follows links, so a link to a regular file counts as a file; a failed query counts as no file.
bool is_file(const fs::directory_entry& entry) {
  std::error_code ec;
  return entry.is_regular_file(ec);
}

// `is_directory` follows links, hence the second test: without it a link to a parent folder would
// make the recursion go round in circles.
bool is_real_folder(const fs::directory_entry& entry) {
  std::error_code ec;
  return entry.is_directory(ec) && !entry.is_symlink(ec);
}

// Two passes over one listing put the folder's own files first: with a.txt, b/x.txt and c.txt the
// result is a.txt, c.txt, b/x.txt.
void collect_files(const fs::path& folder, std::vector<fs::path>& files) {
  const auto entries = sorted_entries(folder);
  for (const auto& entry : entries) {
    if (is_file(entry)) files.push_back(entry.path());
  }
  for (const auto& entry : entries) {
    if (is_real_folder(entry)) collect_files(entry.path(), files);
  }
}

// A single pass enters a subfolder where its name falls, so the same tree gives a.txt, b/x.txt,
// c.txt.
void collect_files_in_name_order(const fs::path& folder, std::vector<fs::path>& files) {
  for (const auto& entry : sorted_entries(folder)) {
    if (is_file(entry)) files.push_back(entry.path());
    if (is_real_folder(entry)) collect_files_in_name_order(entry.path(), files);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Public functions
// ---------------------------------------------------------------------------------------

bool is_workbook_file_name(std::string_view file_name) {
  if (text::starts_with(file_name, kLockPrefix)) return false;
  return std::any_of(std::begin(kWorkbookEndings), std::end(kWorkbookEndings),
                     [&](std::string_view ending) { return text::ends_with(file_name, ending); });
}

bool is_old_table_file_name(std::string_view file_name) {
  // Names with the exact endings leave here, so ".xlsx" and ".xlsm" in the list below can only
  // match another case, such as "A.XLSX".
  if (text::starts_with(file_name, kLockPrefix) || is_workbook_file_name(file_name)) return false;
  const std::string lower = text::to_lower(file_name);
  constexpr std::string_view kTableEndings[] = {".xls", ".ods", ".xlsb", ".csv", ".xlsx", ".xlsm"};
  return std::any_of(std::begin(kTableEndings), std::end(kTableEndings),
                     [&](std::string_view ending) { return text::ends_with(lower, ending); });
}

std::string workbook_display_name(std::string_view file_name) {
  for (std::string_view ending : kWorkbookEndings) {
    if (text::ends_with(file_name, ending)) {
      file_name.remove_suffix(ending.size());
      // Only one ending is cut: "a.xlsm.xlsx" becomes "a.xlsm".
      break;
    }
  }
  return text::trim(file_name);
}

std::vector<WorkbookEntry> scan_workbooks(const fs::path& folder) {
  require_folder(folder);
  std::vector<WorkbookEntry> workbooks;
  for (const auto& entry : sorted_entries(folder)) {
    const std::string file_name = to_utf8(entry.path().filename());
    // The name alone is not enough, since a folder may be called "x.xlsx" too.
    if (is_file(entry) && is_workbook_file_name(file_name)) {
      workbooks.push_back({entry.path(), workbook_display_name(file_name)});
    }
  }
  return workbooks;
}

std::vector<fs::path> list_folder(const fs::path& folder) {
  require_folder(folder);
  std::vector<fs::path> paths;
  for (const auto& entry : sorted_entries(folder)) paths.push_back(entry.path());
  return paths;
}

std::vector<fs::path> list_files_recursive(const fs::path& folder) {
  require_folder(folder);
  std::vector<fs::path> files;
  collect_files(folder, files);
  return files;
}

std::vector<fs::path> list_files_in_name_order(const fs::path& folder) {
  require_folder(folder);
  std::vector<fs::path> files;
  collect_files_in_name_order(folder, files);
  return files;
}

}  // namespace tarvena
