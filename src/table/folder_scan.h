// Listing folders for the operations that read every workbook of a folder: the workbooks
// of one folder, all entries of a folder, and all files of a folder tree. Everything comes
// in name order (byte order of the UTF-8 names), so that runs are reproducible.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarvena {

struct WorkbookEntry {
  std::filesystem::path path;
  std::string name;  // the name used in messages and in the ErrorTable
};

// True for names ending in ".xlsx" or ".xlsm" (case-sensitive) that are not office lock
// files ("~$…").
bool is_workbook_file_name(std::string_view file_name);

// True for names of tables the program does not read: ".xls", ".ods", ".xlsb", ".csv", and
// the workbook endings in another case (".XLSX"). Runs list such files among their problems
// instead of passing over them in silence.
bool is_old_table_file_name(std::string_view file_name);

// The file name with its ending ".xlsx" or ".xlsm" cut off and surrounding blanks removed.
std::string workbook_display_name(std::string_view file_name);

// The workbooks directly inside a folder (not in its subfolders). Throws FileNotFound when
// the folder does not exist.
std::vector<WorkbookEntry> scan_workbooks(const std::filesystem::path& folder);

// Every entry directly inside a folder, files and subfolders alike. Throws FileNotFound.
std::vector<std::filesystem::path> list_folder(const std::filesystem::path& folder);

// Every file below a folder: first the folder's own files, then each subfolder's tree in
// turn, names in order within each folder. Links to folders are not followed, and
// subfolders that cannot be read are passed over. Throws FileNotFound.
std::vector<std::filesystem::path> list_files_recursive(const std::filesystem::path& folder);
// Every file below a folder, a folder's files and subfolders taken together in name order
// (a subfolder's tree where its name falls among the files). Links to folders are not
// followed, and subfolders that cannot be read are passed over. Throws FileNotFound.
std::vector<std::filesystem::path> list_files_in_name_order(const std::filesystem::path& folder);

}  // namespace tarvena
