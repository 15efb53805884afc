#include <gtest/gtest.h>

#include <fstream>

#include "base/errors.h"
#include "base/utf8.h"
#include "documents/errors.h"
#include "documents/names.h"
#include "documents/prepare.h"
#include "support/test_support.h"

namespace tarvena::documents {
namespace {

using namespace std::string_literals;

TEST(DocumentDates, EveryInputForm) {
  const std::pair<std::string, std::string> cases[] = {
      {"2024-12-25 00:00:00", "25.12.2024"},  // a date cell read as text
      {"25.12.2024", "25.12.2024"},
      {"25/12/2024", "25.12.2024"},
      {"дата 25-12-2024 г.", "25.12.2024"},
      {"30.02.2024", ""},
      {"31.13.2024", ""},
      {"5.9.2024", ""},      // six digits
      {"2024-12-25", ""},    // eight digits, but 20.24.1225 is no date
      {"00.00.0000", ""},
      {" ", ""},
      {"", ""},
      {"29.02.2024", "29.02.2024"},
      {"29022023", ""},
  };
  for (const auto& [input, shown] : cases) EXPECT_EQ(create_doc_convert_date_generate_docs(input), shown) << input;
}

TEST(DocumentValues, CleanValueAndDateColumns) {
  EXPECT_EQ(clean_value(Cell()), "Не заполнено");
  EXPECT_EQ(clean_value(Cell("")), "Не заполнено");
  EXPECT_EQ(clean_value(Cell(" ")), "Не заполнено");
  EXPECT_EQ(clean_value(Cell("  ")), "  ");
  EXPECT_EQ(clean_value(Cell("Иванов")), "Иванов");
  EXPECT_TRUE(is_date_column("Дата_рождения"));
  EXPECT_TRUE(is_date_column("ДАТА"));
  EXPECT_TRUE(is_date_column("Последняя_дата"));
  EXPECT_FALSE(is_date_column("Дат"));
}

TEST(DocumentValues, PreparedTableIsTextThroughout) {
  Table read(std::vector<std::string>{"ФИО", "Группа", "Дата_выдачи", "2024"});
  read.append_row({Cell("Иванов"), Cell(), Cell("25.12.2024"), Cell::of_int(7)});
  read.append_row({Cell(), Cell(), Cell(), Cell()});  // dropped
  read.append_row({Cell(), Cell("ТМ"), Cell(), Cell(" ")});
  const Table table = prepare_table(read, "ФИО");
  ASSERT_EQ(table.row_count(), 2u);
  const auto rows = row_mappings(table);
  EXPECT_EQ(rows[0], (docx::Values{{"ФИО", "Иванов"}, {"Группа", " "}, {"Дата_выдачи", "25.12.2024"}, {"2024", "7"}}));
  EXPECT_EQ(rows[1], (docx::Values{{"ФИО", "Не заполнено"}, {"Группа", "ТМ"}, {"Дата_выдачи", ""}, {"2024", " "}}));
  try {
    prepare_table(read, "Фамилия");
    FAIL() << "no column";
  } catch (const NotColumn& failure) {
    EXPECT_STREQ(failure.what(), "В таблице не найдена указанная колонка ('Фамилия',)");
  }
}

TEST(DocumentValues, ColumnMessageQuotesLikeAList) {
  EXPECT_EQ(missing_column_text(""), "В таблице не найдена указанная колонка ('',)");
  EXPECT_EQ(missing_column_text("O'Нил"), "В таблице не найдена указанная колонка (\"O'Нил\",)");
  EXPECT_EQ(missing_column_text("a\nb"), "В таблице не найдена указанная колонка ('a\\nb',)");
}

TEST(DocumentNames, RowFileNames) {
  EXPECT_EQ(row_file_name("a/b:c"), "a_b_c");
  EXPECT_EQ(row_file_name("<>:\"?*|\\/\r\n\t\b"), std::string(13, '_'));
  std::string long_name;
  for (int i = 0; i < 100; ++i) long_name += "ж";
  EXPECT_EQ(row_file_name(long_name), long_name.substr(0, 80 * 2));  // 80 two-byte letters
  // Every control character, NUL included, becomes "_" and counts as one character.
  EXPECT_EQ(row_file_name("Иванов\0А\x01\x7f"s), "Иванов_А__");
  EXPECT_EQ(row_file_name(std::string(79, 'x') + "\0yz"s), std::string(79, 'x') + "_");
}

TEST(DocumentNames, NamesOfOneFolderNeverRepeat) {
  testing::TempDir dir;
  std::ofstream(dir / "Справка Петров.docx") << "";
  struct Claim {
    std::string stem;
    std::size_t index;
    std::string file;
  };
  const Claim fresh[] = {
      {"Справка Иванов И.И.", 0, "Справка Иванов И.И..docx"},
      {"Справка Иванов И.И.", 3, "Справка Иванов И.И._3.docx"},
      {"Справка иванов и.и.", 4, "Справка иванов и.и._4.docx"},      // Windows: one file
      {"Справка Иванов И.И._3", 5, "Справка Иванов И.И._3_5.docx"},  // taken by the repeat
      {"Справка Иванов И.И.", 3, "Справка Иванов И.И._3 (2).docx"},
      {"Справка Петров", 6, "Справка Петров.docx"},                  // replaced: no folder check
      {"Справка a\0b"s, 7, "Справка a_b.docx"},
      {"CON", 8, "_CON.docx"},
  };
  FolderFileNames names;
  for (const auto& c : fresh) EXPECT_EQ(names.claim(c.stem, c.index, ".docx"), c.file) << c.stem;
  // In the folder modes the files already there count.
  FolderFileNames kept(dir.path());
  EXPECT_TRUE(kept.taken("Справка Петров", ".docx"));
  EXPECT_EQ(kept.claim("Справка Петров", 2, ".docx"), "Справка Петров_2.docx");
}

TEST(DocumentNames, FolderNamesStayInsideTheOutputFolder) {
  const std::pair<std::string, std::string> cases[] = {
      {"A/B", "A_B"}, {"ТМ-21 ", "ТМ-21"}, {"..", "__"}, {".", "_"}, {" ... ", "___"},
      {"../..", "___.."}, {".git", "_git"}, {"", ""}, {"   ", ""}, {"a\tb", "a_b"}, {"1.", "1."},
      {"ТМ\0X"s, "ТМ_X"}, {"Com1", "_Com1"},
  };
  for (const auto& [value, name] : cases) EXPECT_EQ(folder_name(value), name) << value;
}

TEST(DocumentNames, FolderFileNamesAreCutToTheFolderBudget) {
  EXPECT_EQ(folder_file_name("Справка", "a/b:c?", "/out"), "Справка a b c ");
  EXPECT_EQ(folder_file_name("Справка", "a\0b\nc"s, "/out"), "Справка a_b_c");
  // 200 - (len("/out") + 10) = 186 characters.
  EXPECT_EQ(text::length(folder_file_name("Справка", std::string(300, 'x'), "/out")), 186u);
  EXPECT_THROW(folder_file_name("Справка", "x", "/" + std::string(189, 'p')), FolderPathTooLong);
  EXPECT_NO_THROW(folder_file_name("Справка", "x", "/" + std::string(188, 'p')));
}

}  // namespace
}  // namespace tarvena::documents
