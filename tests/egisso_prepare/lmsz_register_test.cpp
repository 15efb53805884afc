// The register of measures: parsing, its failures, the identifier checks and the names.
#include <gtest/gtest.h>

#include <fstream>

#include "egisso_fixture.h"
#include "registers/lmsz_register.h"
#include "rules/rule_cases.h"
#include "support/test_support.h"
#include "table/writers.h"

namespace tarvena::registers {
namespace {

using namespace testing_egisso;
using testing::TempDir;
using testing_rules::N;
using testing_rules::T;

// Tests that a register sheet turns into ordered measures with their categories, and that the
// checks and name lookups answer from it. Most tests build the register from an in-memory table,
// sometimes with a fault put in, and one goes through files on disk. The last two send cells
// through the lookups, which return either a usable value or an error text in its place, so the
// outcome of one check can be fed to the next as an ordinary cell.
TEST(LmszRegister, ParsedInOrderOfAppearanceWithTrimmedHeaders) {
  const LmszRegister lmsz = test_register();
  EXPECT_EQ(lmsz.measure_ids, (std::vector<std::string>{kMeasureA, kMeasureB}));
  EXPECT_EQ(lmsz.category_ids, (std::vector<std::string>{kCategory1, kCategory2, kCategory3, kCategory4}));
  const LmszMeasure* a = lmsz.measure(kMeasureA);
  ASSERT_NE(a, nullptr);
  // The name comes from the measure's first row.
  EXPECT_EQ(a->name, T("Стипендия"));
  EXPECT_EQ(a->categories, (std::vector<std::string>{kCategory1, kCategory2, kCategory3}));
  EXPECT_EQ(a->category_names.at(kCategory2), T("Малоимущие"));
}

TEST(LmszRegister, RepeatedCategoryOfAMeasureTakesItsLastName) {
  Table sheet = register_sheet();
  // A fifth row for a pair of measure and category that the sheet already holds. The later name
  // has to win without the category being listed twice, so category_ids stays at four.
  sheet.append_row({Cell(kMeasureA), Cell("1001"), Cell("x"), Cell("000"), Cell(kCategory1), Cell("01"),
                    Cell("Сироты (новое)"), Cell("01.01.2025"), Cell()});
  const LmszRegister lmsz = lmsz_register_from_table(sheet, "Реестр.xlsx");
  EXPECT_EQ(lmsz.measure(kMeasureA)->category_names.at(kCategory1), T("Сироты (новое)"));
  EXPECT_EQ(lmsz.category_ids.size(), 4u);
}

TEST(LmszRegister, UnusableRegistersEndWithMessagesNamingTheFileAndTheFault) {
  Table capital = register_sheet();
  // Headers are matched with regard to letter case, so the renamed column counts as missing along
  // with the dropped one. One message has to list both, not just the first one found.
  capital.rename_column("код ЛМСЗ", "Код ЛМСЗ");
  capital.drop_column("КБК");
  try {
    lmsz_register_from_table(capital, "Реестр.xlsx");
    FAIL() << "a register with a capital К must be refused";
  } catch (const BadLmszRegister& e) {
    EXPECT_EQ(std::string(e.what()),
              "В файле реестра мер ЛМСЗ Реестр.xlsx на первом листе не найдены обязательные колонки: код ЛМСЗ, КБК.\n"
              "Проверьте названия колонок в первой строке листа.");
  }

  Table no_id = register_sheet();
  // The fixture's four rows take sheet rows 2 to 5, so this row is 6 and the next is 7. A note in
  // the last column does not stop a row from counting as blank, while a row with a category but no
  // measure identifier is refused.
  no_id.append_row({Cell(), Cell(), Cell(), Cell(), Cell(), Cell(), Cell(), Cell(), Cell("пустая строка")});
  no_id.append_row({Cell(), Cell("1003"), Cell("Помощь"), Cell("000"), Cell(id('9')), Cell("09"), Cell("Все"),
                    Cell("01.01.2024"), Cell()});
  try {
    lmsz_register_from_table(no_id, "Реестр.xlsx");
    FAIL() << "a row without a measure identifier must be refused";
  } catch (const BadLmszRegister& e) {
    // Rows of the sheet count from 2; the blank row before it is passed over.
    EXPECT_NE(std::string(e.what()).find("Реестр.xlsx в строке 7 не заполнена колонка \"Идентификатор ЛМСЗ\""),
              std::string::npos)
        << e.what();
  }
}

TEST(LmszRegister, FilesThatAreMissingOrNoWorkbook) {
  TempDir dir;
  EXPECT_THROW(read_lmsz_register(""), FileNotFound);
  EXPECT_THROW(read_lmsz_register(dir / "нет такого.xlsx"), FileNotFound);
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // read. The file exists, which is why the failure is BadLmszRegister and not FileNotFound.
  std::ofstream(dir / "Реестр.xlsx") << "это не книга Excel";
  try {
    read_lmsz_register(dir / "Реестр.xlsx");
    FAIL();
  } catch (const BadLmszRegister& e) {
    EXPECT_NE(std::string(e.what()).find("Не удалось прочитать файл реестра мер ЛМСЗ Реестр.xlsx"), std::string::npos);
  }
  // A written register is read back from its first sheet.
  export_plain(register_sheet(), dir / "Настоящий.xlsx", "Реестр");
  EXPECT_EQ(read_lmsz_register(dir / "Настоящий.xlsx").measure_ids, (std::vector<std::string>{kMeasureA, kMeasureB}));
}

// An identifier found in the register comes back unchanged and an unknown one becomes an error
// text. A cell that already holds an error is handed back as it is, so the first fault is not
// buried under a second.
TEST(LmszRegister, ExistenceChecksAreGuarded) {
  const LmszRegister lmsz = test_register();
  const Cell error = T("Ошибка: что-то");
  EXPECT_EQ(check_exists_lmsz(T(kMeasureB), lmsz), T(kMeasureB));
  // A category identifier is unknown as a measure, and below a measure identifier is unknown as a
  // category. This message ends with a space and the other does not; the comparison is exact.
  EXPECT_EQ(check_exists_lmsz(T(kCategory1), lmsz),
            T("Ошибка: указанный идентификатор ЛМСЗ(LMSZID) -" + kCategory1 + " отсутствует в файле с реестром ЛМСЗ "));
  EXPECT_EQ(check_exists_lmsz(error, lmsz), error);
  // Any measure's category exists.
  EXPECT_EQ(check_exists_cat_lmsz(T(kCategory4), lmsz), T(kCategory4));
  EXPECT_EQ(check_exists_cat_lmsz(T(kMeasureA), lmsz),
            T("Ошибка: указанный идентификатор категории получателей(categoryID) -" + kMeasureA +
              " отсутствует в файле с реестром ЛМСЗ"));
  EXPECT_EQ(check_exists_cat_lmsz(error, lmsz), error);
}

TEST(LmszRegister, CategoryOfTheRowsMeasureAndTheSummaryNames) {
  const LmszRegister lmsz = test_register();
  // The common start of two texts: check_correct_cat_lmsz goes on with words about a category
  // absent from the register, create_name_cat_lmsz with the column name categoryID.
  const std::string cannot = "Ошибка: не удается проверить соответствие идентификатора категории пользователя "
                             "идентификатору ЛМСЗ. Из за наличия ошибки в LMSZID или ";
  const Cell error = T("Ошибка: что-то");
  struct Case {
    Cell measure, category;
    Cell checked, measure_name, category_name;
  };
  // An error in the measure spoils all three results. An error in the category leaves the measure
  // name intact, because create_name_lmsz takes the measure alone.
  const std::vector<Case> cases = {
      {T(kMeasureA), T(kCategory1), T(kCategory1), T("Стипендия"), T("Сироты")},
      {T(kMeasureA), T(kCategory3), T(kCategory3), T("Стипендия"), T("Инвалиды")},
      {T(kMeasureB), T(kCategory4), T(kCategory4), T("Питание"), T("Многодетные")},
      {error, T(kCategory1), T(cannot + "указан идентификатор категории которого нет в реестре мер"),
       T("Ошибка: обнаружена ошибка в колонке LMSZID"), T(cannot + "categoryID")},
      {T(kMeasureA), error, T(cannot + "указан идентификатор категории которого нет в реестре мер"), T("Стипендия"),
       T(cannot + "categoryID")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.measure.to_text() + " / " + c.category.to_text());
    EXPECT_EQ(check_correct_cat_lmsz(c.measure, c.category, lmsz), c.checked);
    EXPECT_EQ(create_name_lmsz(c.measure, lmsz), c.measure_name);
    EXPECT_EQ(create_name_cat_lmsz(c.measure, c.category, lmsz), c.category_name);
  }
  // kCategory4 passes the existence check because kMeasureB has it, yet it is refused here:
  // kMeasureA lists only the first three categories.
  EXPECT_EQ(check_correct_cat_lmsz(T(kMeasureA), T(kCategory4), lmsz),
            T("Ошибка: указанный идентификатор категории получателей(categoryID) -" + kCategory4 +
              " не относится к идентификатору ЛМСЗ(LMSZID) -" + kMeasureA + "."));
}

}  // namespace
}  // namespace tarvena::registers
