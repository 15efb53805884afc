// Written workbooks open in other programs: openpyxl sees the exact values, widths and
// colours, and LibreOffice converts them. Skipped where those programs are missing.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "package_probe.h"
#include "support/office.h"
#include "support/test_support.h"
#include "table/writers.h"

namespace tarvena {
namespace {

using testing::TempDir;

// The workbook both checks open: texts that need escaping, every cell kind, a total row
// and a table with labels.
xlsx::Workbook sample_workbook() {
  Table students({"ФИО", "Год", "Дата_рождения", "Балл", "Активен", "Время"});
  students.append_row({Cell("Иванов & <Ко> \"Рога\""), Cell::of_int(2005), Cell(DateTime::from_date(2005, 3, 14)),
                       Cell::of_real(4.5), Cell::of_bool(true), Cell(TimeOfDay::from_parts(9, 5, 7))});
  students.append_row({Cell("  пробелы по краям  "), Cell::of_int(-3), Cell(), Cell::of_real(0.1), Cell::of_bool(false),
                       Cell()});
  // In OOXML, _x0041_ is the escape for the letter A, so written raw it would read back as A. The
  // cell also holds a line break.
  students.append_row({Cell("_x0041_ и строка\nвторая"), Cell(), Cell(DateTime::from_parts({1999, 12, 31, 23, 59, 58})),
                       Cell(), Cell(), Cell()});
  students.append_row({Cell("Итого"), Cell::of_int(3), Cell(), Cell::of_real(2.3), Cell(), Cell()});
  Table counts({"Количество"});
  counts.append_row({Cell::of_int(2)}, Cell("ИТ-1"));
  counts.append_row({Cell::of_int(2)}, Cell("Итого"));
  counts.set_label_name("Группа");
  SheetMap map;
  map.set("Студенты", students);
  map.set("Пустой", Table({"x"}));
  xlsx::Workbook book = write_df_to_excel(map, false);
  xlsx::Worksheet& sheet = book.add_sheet("Группы", 1);
  // Labels take column A, and their name gets a row of its own under the header: Группа in A2,
  // ИТ-1 in A3, Итого in A4. That is why the total's fill is looked for in B4.
  fill_sheet(sheet, counts, true);
  set_text_widths(sheet);
  highlight_total_rows(sheet, 1);
  // The default Sheet has to go for the sheet list to match; the other two names have no sheet in
  // this book.
  del_sheet(book, {"Sheet", "Sheet1", "Для подсчета"});
  // A streaming sheet with gaps inside its rows and between them.
  xlsx::Worksheet& stream = book.add_sheet("Поток", xlsx::SheetMode::Streaming);
  // Rows and columns count from zero, so (0, 3) is D1 and (2, 2) is C3. Column C is skipped in the
  // first row, and the second row gets no cell at all.
  stream.write_text(0, 0, "a");
  stream.write_integer(0, 1, 1);
  stream.write_text(0, 3, "d");
  stream.write_number(0, 4, 5.5);
  stream.write_text(2, 2, "c");
  stream.write_bool(2, 3, true);
  return book;
}

// Turns key=value lines into a map. The cut is at the first equals sign, so a value may hold more
// of them: "FF000000 bold=False" stays whole. Lines without the sign are dropped, and a repeated
// key keeps its last value.
std::map<std::string, std::string> parse_lines(const std::string& output) {
  std::map<std::string, std::string> lines;
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) lines[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return lines;
}

TEST(Openpyxl, SeesValuesWidthsAndColoursExactly) {
  const std::string python = testing::system_python();
  // The import is tried in a process of its own, so a Python without openpyxl skips the test
  // instead of failing it.
  if (python.empty() || testing::run_command(python + " -c 'import openpyxl' 2>/dev/null").status != 0) {
    GTEST_SKIP() << "openpyxl for /usr/bin/python3 is not installed";
  }
  TempDir dir;
  sample_workbook().save(dir / "book.xlsx");
  const auto script = testing::source_dir() / "tests" / "xlsx_write" / "inspect_workbook.py";
  const auto result = testing::run_command(python + " " + testing::shell_quote(script.string()) + " " +
                                           testing::shell_quote((dir / "book.xlsx").string()));
  ASSERT_EQ(result.status, 0) << result.output;
  const auto seen = parse_lines(result.output);
  // Cell values carry their Python type before the colon, so a number stored as text would not
  // match. Widths are the column's longest text plus two: 23 + 2 = 25.0 for A, while B gets 3 + 2
  // = 5.0 from Год, because the four digits of 2005 do not count. A line break is expected as a
  // backslash and an n, which keeps the entry on one line for parse_lines.
  const std::pair<std::string, std::string> expected[] = {
      {"sheets", "Студенты|Группы|Пустой|Поток"},
      {"Студенты!A2", "str:Иванов & <Ко> \"Рога\""},
      {"Студенты!A3", "str:  пробелы по краям  "},
      {"Студенты!A4", "str:_x0041_ и строка\\nвторая"},
      {"Студенты!B2", "int:2005"},
      {"Студенты!C2", "datetime:2005-03-14 00:00:00"},
      {"Студенты!C2.format", "yyyy-mm-dd h:mm:ss"},
      {"Студенты!C4", "datetime:1999-12-31 23:59:58"},
      {"Студенты!D3", "float:0.1"},
      {"Студенты!E2", "bool:True"},
      {"Студенты!F2", "time:09:05:07"},
      {"Студенты!width:A", "25.0"},  // "_x0041_ и строка\nвторая": 23 characters
      {"Студенты!width:B", "5.0"},
      {"Студенты!width:C", "15.0"},
      {"Студенты!width:E", "9.0"},
      {"Студенты!A5.fill", "00FFA500 solid"},
      {"Студенты!A5.font", "FF000000 bold=False"},
      {"Студенты!F5.fill", "00FFA500 solid"},
      {"Группы!A2", "str:Группа"},
      {"Группы!A4", "str:Итого"},
      {"Группы!B4.fill", "00FFA500 solid"},
      {"Группы!width:A", "8.0"},
      {"Поток!A1", "str:a"},
      {"Поток!B1", "int:1"},
      {"Поток!D1", "str:d"},
      {"Поток!E1", "float:5.5"},
      {"Поток!C3", "str:c"},
      {"Поток!D3", "bool:True"},
  };
  for (const auto& [key, value] : expected) {
    const auto found = seen.find(key);
    ASSERT_NE(found, seen.end()) << key << " missing in:\n" << result.output;
    EXPECT_EQ(found->second, value) << key;
  }
  // These must be absent: a fill on a row that is not a total, a header in the sheet of a table
  // without rows, and a cell in the streaming sheet's gap.
  EXPECT_EQ(seen.count("Студенты!A4.fill"), 0u);
  EXPECT_EQ(seen.count("Пустой!A1"), 0u);
  EXPECT_EQ(seen.count("Поток!C1"), 0u);
}

TEST(LibreOffice, OpensAWrittenWorkbook) {
  if (!testing::office_installed()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  TempDir dir;
  const auto file = dir / "Студенты.xlsx";
  sample_workbook().save(file);
  // In the filter options, 44 and 34 are the character codes of the comma and the double quote
  // that separate and enclose the expected fields.
  const std::string command = testing::office_command(dir / "profile") + " --convert-to " +
                              testing::shell_quote("csv:Text - txt - csv (StarCalc):44,34,76,1") + " --outdir " +
                              testing::shell_quote((dir / "csv").string()) + " " + testing::shell_quote(file.string()) +
                              " >/dev/null 2>&1";
  ASSERT_EQ(testing::run_command(command).status, 0);
  // The converter names its output after the input file; the text holds only the first sheet.
  const std::string csv = testing::read_file(dir / "csv" / "Студенты.csv");
  ASSERT_FALSE(csv.empty()) << "LibreOffice could not convert the workbook";
  // LibreOffice quotes every text and writes the date and time formats its own way.
  EXPECT_EQ(csv,
            "\"ФИО\",\"Год\",\"Дата_рождения\",\"Балл\",\"Активен\",\"Время\"\n"
            "\"Иванов & <Ко> \"\"Рога\"\"\",2005,2005-03-14 0:00:00,4.5,TRUE,9:05:07\n"
            "\"  пробелы по краям  \",-3,,0.1,FALSE,\n"
            "\"_x0041_ и строка\nвторая\",,1999-12-31 23:59:58,,,\n"
            "\"Итого\",3,,2.3,,\n");
}

}  // namespace
}  // namespace tarvena
