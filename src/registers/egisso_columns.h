// The 43 columns of an EGISSO upload file and the rule of each: the column table the EGISSO
// check applies to every file, and the rules of its own that the shared cell and date
// rules do not cover.
#pragma once

#include <string>
#include <vector>

#include "registers/check_columns.h"
#include "registers/lmsz_register.h"

namespace tarvena::registers {

// The column table, in the order the processed table keeps. The rules of LMSZID and
// categoryID look into `lmsz`, which must outlive the table.
std::vector<CheckColumn> egisso_check_columns(const LmszRegister& lmsz);

// The 43 column names in order.
const std::vector<std::string>& egisso_column_names();

// The identifier rule (guarded): exactly 36 characters, each a lower-case Latin letter, a
// digit or "-".
Cell check_symbols_uuid(Cell cell);

// What measuryCode, monetization and equivalentAmount hold when FormCode holds an error.
inline constexpr std::string_view kFormCodeError = "Ошибка: допустимые значения для колонки FormCode это 01,02,03,04";

}  // namespace tarvena::registers
