// Folder scans: which files count as workbooks, their names in messages, and name order.
#include <gtest/gtest.h>

#include <fstream>


#include "base/errors.h"
#include "base/system.h"
#include "support/test_support.h"
#include "table/folder_scan.h"

namespace tarvena {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

void touch(const fs::path& path) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "x";
}

std::vector<std::string> relative_names(const std::vector<fs::path>& paths, const fs::path& base) {
  Strings out;
  for (const auto& p : paths) out.push_back(fs::relative(p, base).generic_string());
  return out;
}

TEST(FolderScan, WorkbookNamesAndDisplayNames) {
  struct Case {
    std::string file;
    bool workbook;
    std::string display;
  };
  const Case cases[] = {
      {"Группа 1.xlsx", true, "Группа 1"},
      {"  ИС-21 .xlsm", true, "ИС-21"},
      {"A.XLSX", false, "A.XLSX"},
      {"~$Группа 1.xlsx", false, "~$Группа 1"},
      {"список.xls", false, "список.xls"},
      {"архив.xlsx.zip", false, "архив.xlsx.zip"},
      {".xlsx", true, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_workbook_file_name(c.file), c.workbook) << c.file;
    EXPECT_EQ(workbook_display_name(c.file), c.display) << c.file;
  }
}

TEST(FolderScan, TakesWorkbooksOfTheFolderInNameOrder) {
  testing::TempDir dir;
  // On Windows "B.xlsx" would be the file "b.xlsx" again.
  Strings files{"Б.xlsx", "А.xlsm", "b.xlsx", "~$А.xlsx", "C.XLSX", "d.xls", "sub/e.xlsx"};
  if (!kBuiltForWindows) files.push_back("B.xlsx");
  for (const std::string& name : files) touch(dir / name);
  fs::create_directory(dir / "folder.xlsx");  // a folder is never a workbook
  Strings names;
  for (const auto& entry : scan_workbooks(dir.path())) {
    names.push_back(entry.name);
    EXPECT_EQ(entry.path.parent_path(), dir.path());
  }
  // Byte order: Latin capitals, small, Cyrillic.
  EXPECT_EQ(names, (kBuiltForWindows ? Strings{"b", "А", "Б"} : Strings{"B", "b", "А", "Б"}));

  Strings listed{"C.XLSX", "b.xlsx", "d.xls", "folder.xlsx", "sub", "~$А.xlsx", "А.xlsm", "Б.xlsx"};
  if (!kBuiltForWindows) listed.insert(listed.begin(), "B.xlsx");
  EXPECT_EQ(relative_names(list_folder(dir.path()), dir.path()), listed);
}

// Only regular files are read: a named pipe would make the reading wait forever. A link to
// a workbook counts as the workbook; a dangling one is no file.
TEST(FolderScan, TakesRegularFilesAndLinksToThem) {
  testing::TempDir dir;
  touch(dir / "группа.xlsx");
  if (!testing::make_named_pipe(dir / "канал.xlsx")) GTEST_SKIP() << "no named pipes in this file system";
  fs::create_symlink(dir / "группа.xlsx", dir / "ссылка.xlsx");
  fs::create_symlink(dir / "нет.xlsx", dir / "висячая.xlsx");
  Strings names;
  for (const auto& entry : scan_workbooks(dir.path())) names.push_back(entry.name);
  EXPECT_EQ(names, (Strings{"группа", "ссылка"}));
}

TEST(FolderScan, RecursiveListingWalksFolderByFolder) {
  testing::TempDir dir;
  for (const char* name : {"z.xlsx", "a/2.xlsx", "a/1.xlsx", "a b.xlsx", "a/c/3.xlsx", "b/4.xlsx"}) touch(dir / name);
  // A link to a folder is not followed (Windows lets only administrators make one).
  if (!kBuiltForWindows) fs::create_directory_symlink(dir.path() / "a", dir.path() / "link");
  EXPECT_EQ(relative_names(list_files_recursive(dir.path()), dir.path()),
            (Strings{"a b.xlsx", "z.xlsx", "a/1.xlsx", "a/2.xlsx", "a/c/3.xlsx", "b/4.xlsx"}));
}

TEST(FolderScan, MissingFolderIsFileNotFound) {
  testing::TempDir dir;
  EXPECT_THROW(scan_workbooks(dir / "нет"), FileNotFound);
  EXPECT_THROW(list_folder(dir / "нет"), FileNotFound);
  EXPECT_THROW(list_files_recursive(dir / "нет"), FileNotFound);
  touch(dir / "file.xlsx");
  EXPECT_THROW(scan_workbooks(dir / "file.xlsx"), FileNotFound);
}

}  // namespace
}  // namespace tarvena
