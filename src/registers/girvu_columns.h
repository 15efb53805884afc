// The 17 columns of a GIR VU file (the military-registration register of students), their
// short names (used for sheet names) and the rule of each: the column table the GIR VU check
// applies to every file, and the rules of its own that the shared cell and date rules do not
// cover.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "registers/check_columns.h"

namespace tarvena::registers {

inline constexpr std::string_view kGirvuCodeColumn =
    "Код профессии, специальности, по которой проводится обучения (для программ СПО)";

// The column table, in the order the processed table keeps and the rules run.
const std::vector<CheckColumn>& girvu_check_columns();

// The 17 column names in order.
const std::vector<std::string>& girvu_column_names();

// Column name → short name, for the 17 columns.
const std::map<std::string, std::string, std::less<>>& girvu_short_names();

// The one accepted alias: the code column's header without its closing parenthesis is given
// the full name (unless the full name is there already).
void rename_girvu_alias(Table& file);

// The rules of this register's own columns (all guarded).
Cell processing_speciality_name(Cell cell);  // digits and "." removed, spaces tidied
Cell processing_speciality_code(Cell cell);  // six digits as «23.01.03»
Cell processing_study_form(Cell cell);       // "Очная" or "Заочная" by the first letter
Cell processing_course(Cell cell);           // the number 1 to 5

}  // namespace tarvena::registers
