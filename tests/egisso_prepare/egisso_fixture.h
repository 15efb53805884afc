// The small register and the upload rows the EGISSO check tests build on.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "registers/egisso_columns.h"
#include "registers/lmsz_register.h"
#include "table/table.h"

namespace tarvena::registers::testing_egisso {

// An identifier of the register's shape made of one repeated character.
inline std::string id(char c) {
  // The 32 characters are cut into groups of 8, 4, 4, 4 and 12, which with four dashes makes 36.
  // Pass a digit or a small Latin letter: the upload rules refuse other characters.
  const std::string s(32, c);
  return s.substr(0, 8) + "-" + s.substr(8, 4) + "-" + s.substr(12, 4) + "-" + s.substr(16, 4) + "-" + s.substr(20);
}

// Measure "a" with categories "1", "2", "3"; measure "b" with category "4".
inline const std::string kMeasureA = id('a');
// A second measure is needed to test a category that exists in the register but belongs to another
// measure.
inline const std::string kMeasureB = id('b');
inline const std::string kCategory1 = id('1');
inline const std::string kCategory2 = id('2');
inline const std::string kCategory3 = id('3');
inline const std::string kCategory4 = id('4');

inline Table register_sheet() {
  // Each row below must give nine cells in this order. One heading has a space at both ends, so
  // the register is also built from a heading that is not trimmed.
  Table t({"Идентификатор ЛМСЗ", "код ЛМСЗ", " Наименование ЛМСЗ ", "КБК", "Идентификатор категории получателей",
           "Код категории получателей", "Наименование категории получателей", "Дата", "Примечание"});
  // The sheet has one row per category, so the measure's identifier and code repeat on every row
  // of that measure.
  t.append_row({Cell(kMeasureA), Cell("1001"), Cell("Стипендия"), Cell("000"), Cell(kCategory1), Cell("01"),
                Cell("Сироты"), Cell("01.01.2024"), Cell()});
  // The same measure under a different name. The identifier is what ties this category to measure
  // "a".
  t.append_row({Cell(kMeasureA), Cell("1001"), Cell("Стипендия (повтор)"), Cell("000"), Cell(kCategory2), Cell("02"),
                Cell("Малоимущие"), Cell("01.01.2024"), Cell()});
  t.append_row({Cell(kMeasureA), Cell("1001"), Cell("Стипендия"), Cell("000"), Cell(kCategory3), Cell("03"),
                Cell("Инвалиды"), Cell("01.01.2024"), Cell()});
  t.append_row({Cell(kMeasureB), Cell("1002"), Cell("Питание"), Cell("000"), Cell(kCategory4), Cell("04"),
                Cell("Многодетные"), Cell("01.01.2024"), Cell()});
  return t;
}

// Every call builds its own register, so tests share no state through it.
inline LmszRegister test_register() { return lmsz_register_from_table(register_sheet(), "Реестр.xlsx"); }

// One valid upload row as a file read as text gives it (empty cells empty).
inline std::map<std::string, Cell> valid_row() {
  // These values depend on each other: the category belongs to the measure, type 03 needs a series
  // of four digits and a number of six, type 01 allows the empty series and the number "А-77", and
  // FormCode 01 allows an empty measuryCode. Change one and many expectations of the column tests
  // change with it.
  return {
      {"RecType", Cell("Fact")}, {"assignmentFactUuid", Cell()}, {"LMSZID", Cell(kMeasureA)},
      {"categoryID", Cell(kCategory1)}, {"ONMSZCode", Cell("1234.567890")}, {"LMSZProviderCode", Cell()},
      {"providerCode", Cell()}, {"SNILS_recip", Cell("12345678901")}, {"FamilyName_recip", Cell("Иванова")},
      {"Name_recip", Cell("Мария")}, {"Patronymic_recip", Cell("Петровна")}, {"Gender_recip", Cell("Ж")},
      {"BirthDate_recip", Cell("2005-03-14 00:00:00")}, {"doctype_recip", Cell("03")},
      {"doc_Series_recip", Cell("8101")}, {"doc_Number_recip", Cell("123456")},
      {"doc_IssueDate_recip", Cell("20.03.2019")}, {"doc_Issuer_recip", Cell("ГУ МВД")},
      {"SNILS_reason", Cell("12345678901")}, {"FamilyName_reason", Cell("Иванов")}, {"Name_reason", Cell("Пётр")},
      {"Patronymic_reason", Cell()}, {"Gender_reason", Cell("М")}, {"BirthDate_reason", Cell("01.02.1980")},
      {"kinshipTypeCode", Cell()}, {"doctype_reason", Cell("01")}, {"doc_Series_reason", Cell()},
      {"doc_Number_reason", Cell("А-77")}, {"doc_IssueDate_reason", Cell("01.02.2000")},
      {"doc_Issuer_reason", Cell("ОВД")}, {"decision_date", Cell("01.09.2024")}, {"dateStart", Cell("01.09.2024")},
      {"dateFinish", Cell()}, {"usingSign", Cell("Да")}, {"criteria", Cell()}, {"criteriaCode", Cell()},
      {"FormCode", Cell("01")}, {"amount", Cell("100")}, {"measuryCode", Cell()}, {"monetization", Cell()},
      {"content", Cell()}, {"comment", Cell()}, {"equivalentAmount", Cell()},
  };
}

// A table of the 43 columns (in order) holding the given rows.
inline Table upload_table(const std::vector<std::map<std::string, Cell>>& rows) {
  Table t(egisso_column_names());
  for (const auto& row : rows) {
    std::vector<Cell> cells;
    // Walks the official column list and not the map, because a map is sorted by key and would put
    // the cells in the wrong columns.
    for (const auto& name : egisso_column_names()) {
      const auto it = row.find(name);
      // A column missing from the row becomes an empty cell, so a caller may pass a partial row.
      // Keys that are not column names are ignored.
      cells.push_back(it == row.end() ? Cell() : it->second);
    }
    t.append_row(std::move(cells));
  }
  return t;
}

}  // namespace tarvena::registers::testing_egisso
