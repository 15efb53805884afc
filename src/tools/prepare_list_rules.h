// The column rules of the list preparation that only it uses (the shared ones, SNILS,
// passport series and number, dates, mixed alphabets, live in rules/), and how it
// recognises a column's kind from its header.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "table/cell.h"

namespace tarvena::tools {

// The kinds of column, in the order their rules run.
enum class ColumnKind {
  Name,
  Date,
  Snils,
  Inn,
  PassportSeries,
  PassportNumber,
  PassportSeriesAndNumber,
  SubdivisionCode,
  Phone,
  Email
};

// Every kind whose test the header passes, in rule order: name (фамилия, имя, отчество,
// фио), date (дата), SNILS (снилс), INN (инн), passport series (серия and паспорт), passport
// number (номер and паспорт) — a header passing both names one combined column, series then
// number ("Серия и номер паспорта") —, subdivision code (код and подразд), phone (телефон), e-mail
// (электрон and почта, or "e-mail" as written). Tests on the lower-cased header; the pairs
// must meet within one line of it.
std::vector<ColumnKind> column_kinds(std::string_view header);

// General cleaning of every cell: a text trimmed, its white-space runs one blank; a text
// with nothing left is an empty cell.
Cell clean_cell(Cell cell);

// Names: an empty cell "Ошибка: Не заполнено"; "Не заполнено" and that mark unchanged; any
// other text cleaned with each blank-separated word capitalised («ИВАНОВ иван» → «Иванов Иван»).
Cell check_name(Cell cell);

// Dates: an empty cell "Ошибка: Не заполнено", then the list preparation's date reader (not
// after `today`) and formatter: «DD.MM.YYYY» or a text beginning "Ошибка - ".
Cell check_date(Cell cell, DateTime today);

// INN of a person: the 12 digits, or "Ошибка: (ИНН физлица состоит из 12 цифр)- {value}
// -{N} цифр"; an empty cell "Ошибка: Не заполнено".
Cell check_inn(Cell cell);

// Subdivision code: six digits as «123-456»; an empty cell "Не заполнено" (not an error);
// otherwise "Ошибка: в коде подразделения должно быть 6 цифр в формате XXX-XXX - {value}".
Cell check_code_passport(Cell cell);

// Phone: the digits alone («+7 (900) 123-45-67» → «79001234567»); an empty cell "Ошибка: Не
// заполнено". The length is not tested.
Cell check_phone_number(Cell cell);

// E-mail: every white-space character removed; an empty cell "Ошибка: Не заполнено".
Cell check_email(Cell cell);

}  // namespace tarvena::tools
