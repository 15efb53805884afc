// Any text made a sheet name Excel accepts, unique without regard to case.
#include <gtest/gtest.h>

#include "base/utf8.h"
#include "table/sheet_names.h"
#include "xlsx/workbook.h"

namespace tarvena {
namespace {

// Pairs the name maker with the workbook's own rules: each cleaned name is compared with an
// expected text and then passed to sheet_name_problem, where an empty answer means no objection.
// The second test closes the loop by feeding the names a workbook already holds back in as the
// used list.
TEST(ValidSheetName, CatchesWhatCleaningLeftInvalid) {
  struct Case {
    std::string text;
    std::vector<std::string> used;
    std::string expected;
  };
  const std::string long_name = "Социальный паспорт группы ИТ-21 за 2024 год";
  // A clash suffix must fit inside 31 characters, so the long text is cut to 29 before "_1" is
  // added.
  const Case cases[] = {
      {"Группа ИТ-21", {}, "Группа ИТ-21"},
      {"Д'Артаньян", {}, "Д'Артаньян"},
      {"1/2 [черновик]: итог?*", {}, "1_2 _черновик__ итог__"},
      {"a\\b", {}, "a_b"},
      {"строка\nвторая\tтабуляция", {}, "строка_вторая_табуляция"},
      {long_name, {}, text::first_chars(long_name, 31)},
      {"'в кавычках'", {}, "в кавычках"},
      {"''", {}, "Лист"},
      {"", {}, "Лист"},
      {"Данные", {"данные"}, "Данные_1"},
      {"Данные", {"ДАННЫЕ", "данные_1", "Другое"}, "Данные_2"},
      {"", {"лист"}, "Лист_1"},
      {long_name, {text::first_chars(long_name, 31)}, text::first_chars(long_name, 29) + "_1"},
      {"bad\xFF", {}, "bad_"},
  };
  for (const Case& c : cases) {
    const std::string name = valid_sheet_name(c.text, c.used);
    EXPECT_EQ(name, c.expected) << c.text;
    EXPECT_EQ(xlsx::sheet_name_problem(name), "") << name;
  }
}

TEST(ValidSheetName, AWorkbookAcceptsEveryNameItGives) {
  xlsx::Workbook book;
  for (const char* text : {"Sheet", "sheet", "SHEET", "Sheet_1", "[Sheet]", "'Sheet'", "", "Лист", "лист_1"}) {
    EXPECT_NO_THROW(book.add_sheet(valid_sheet_name(text, book.sheet_names()))) << text;
  }
  // Nine texts plus the sheet a new workbook starts with.
  EXPECT_EQ(book.sheet_count(), 10u);
}

}  // namespace
}  // namespace tarvena
